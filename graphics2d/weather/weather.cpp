// The weather effects: CWeather's state and timer, and the images, spawning,
// moving and drawing that CRain and CSnow share, each by its own rules.
#include "graphics2d/weather/weather.h"

#include <limits>
#include <new>

#include "graphics2d/weather/weather_clock.h"

namespace {

// The interface's longs are 64-bit in the host build; the fields are 32-bit.
int32_t ToInt32(long v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

iWeather::iWeather() = default;
iWeather::iWeather(const iWeather&) {}
iWeather::~iWeather() = default;
iWeather& iWeather::operator=(const iWeather&) { return *this; }

iWeather* CreateRain() { return new CRain; }
iWeather* CreateSnow() { return new CSnow; }

// ---- CWeather --------------------------------------------------------------------

CWeather::CWeather(zelk::WeatherKind effect)
    : m_effect(effect), m_clock(zelk::WeatherClock), m_random([](int n) { return Random(n); }) {
  // Counting starts at construction, so the first tick is due only once more than a full interval
  // has passed.
  m_lastTick = m_clock();
}

CWeather::~CWeather() {
  for (tagWeatherParticle* p : m_particles) delete p;
  m_particles.clear();
}

// The budget is not worked out again here or in SetAreaSize; new sizes count from the next
// SetBudget on.
void CWeather::SetScreenSize(long w, long h) {
  m_screenWidth = ToInt32(w);
  m_screenHeight = ToInt32(h);
}

void CWeather::SetAreaSize(long w, long h) {
  m_areaWidth = ToInt32(w);
  m_areaHeight = ToInt32(h);
}

void CWeather::SetInterval(long ms) { m_interval = ToInt32(ms); }
bool CWeather::IsRunning() { return m_running; }
void CWeather::SetDensity(long) {}
// Gives the particle budget, not the density passed in: density 150 over an area of four screens
// reads back as 600.
long CWeather::GetDensity() { return m_budget; }
bool CWeather::Init(iDisplay*, iBitmapX*) { return true; }
void CWeather::Start() { m_running = true; }
// Ends only the spawning. Live particles go on falling in UpdateParticles until their life runs
// out; Clear removes them at once.
void CWeather::Stop() { m_running = false; }

void CWeather::Clear() {
  for (tagWeatherParticle* p : m_particles) delete p;
  m_particles.clear();
  // The counts must drop with the particles, or UpdateParticles would take the kinds for full and
  // spawn too few.
  for (int32_t& count : m_counts) count = 0;
}

// A true result uses up the tick: asking again within the same interval gives false. The offsets
// play no part.
bool CWeather::Update(long, long) { return zelk::TickDue(m_clock(), &m_lastTick, m_interval); }

void CWeather::MoveLeft(long n) {
  for (tagWeatherParticle* p : m_particles) p->x = zelk::ScrollLeft(p->x, n, m_areaWidth);
}

void CWeather::MoveRight(long n) {
  for (tagWeatherParticle* p : m_particles) p->x = zelk::ScrollRight(p->x, n, m_areaWidth);
}

void CWeather::SetClock(std::function<uint32_t()> clock) {
  m_clock = std::move(clock);
  // Another clock may count from another origin, so the old tick time means nothing against it.
  // The clock is called at once and must therefore not be empty.
  m_lastTick = m_clock();
}

void CWeather::SetRandom(zelk::WeatherRandom random) { m_random = std::move(random); }

void CWeather::SetBudget(long density) {
  // A density of 0 or less leaves the earlier budget and maxima in force.
  if (density <= 0) return;
  m_budget = zelk::WeatherBudget(ToInt32(density), m_screenWidth, m_screenHeight, m_areaWidth,
                                 m_areaHeight);
  zelk::KindMaxima(m_budget, m_maxima);
}

// Needs m_display to be still the display that made the images, so InitImages calls it before
// taking the new one. Nulling each slot keeps a second call from removing a bitmap twice.
void CWeather::ReleaseImages() {
  for (iBitmapX*& image : m_images) {
    if (image && m_display) m_display->RemoveBitmap(image);
    image = nullptr;
  }
}

bool CWeather::InitImages(iDisplay* display, iBitmapX* target) {
  // The images of an earlier Init go back to the display that made them.
  ReleaseImages();
  m_display = display;
  m_target = target;
  // Still a success: the slots stay null, and UpdateParticles does nothing without a display.
  if (!display) return true;
  const zelk::WeatherImages look = zelk::ImagesOf(m_effect);
  for (iBitmapX*& image : m_images) {
    image = display->CreateBitmap(look.width, look.height, false);
    if (image) image->SetColorKey(0);
  }
  for (int i = 0; i < look.count; ++i) {
    const zelk::WeatherStroke& s = look.strokes[i];
    iBitmapX* image = m_images[s.image];
    // An image that could not be made loses its strokes, but the others are still drawn and the
    // result stays true.
    if (!image) continue;
    const WORD colour = display->RGBToColor(s.grey, s.grey, s.grey);
    if (m_effect == zelk::WeatherKind::Rain) {
      display->Line(image, 1, 0, 1, s.length, colour);
    } else {
      display->PutPixel(image, s.x, s.y, colour);
    }
  }
  return true;
}

void CWeather::Spawn(int kind) {
  // A particle that cannot be had is not born this tick.
  auto* p = new (std::nothrow) tagWeatherParticle(
      zelk::SpawnParticle(m_effect, kind, m_screenHeight, m_areaWidth, m_random));
  if (!p) return;
  // The list may fail to grow; the particle is then freed here, as nothing else holds it. The
  // count goes up only after the particle is stored, so m_counts keeps matching the list.
  try {
    m_particles.push_back(p);
  } catch (const std::bad_alloc&) {
    delete p;
    return;
  }
  ++m_counts[kind];
}

void CWeather::DrawParticle(const tagWeatherParticle& p, long offsetX, long offsetY) {
  // Sway is added only for drawing, so p.x stays the line the flake swings about.
  m_display->BltMMX(zelk::ClampedSum(p.x, p.sway, offsetX), zelk::ClampedSum(p.y, 0, offsetY),
                    m_images[p.image], m_target, true);
}

bool CWeather::UpdateParticles(long offsetX, long offsetY) {
  // Without a display and a target there is nothing to draw with or into.
  if (!m_display || !m_target) return true;
  // The qualified call reaches the tick gate itself, whatever a derived class makes of Update.
  // Between ticks the particles are redrawn where they are, so they show on every call and not
  // just when they move.
  if (!CWeather::Update(offsetX, offsetY)) {
    for (const tagWeatherParticle* p : m_particles) DrawParticle(*p, offsetX, offsetY);
    return true;
  }
  if (m_running) {
    // At most three new particles of each kind per tick, nine in all, with the maximum checked
    // before each one. A maximum of 120 thus takes at least 40 ticks to fill.
    for (int pass = 0; pass < 3; ++pass)
      for (int kind = 0; kind < zelk::kWeatherKinds; ++kind)
        if (m_counts[kind] < m_maxima[kind]) Spawn(kind);
  }
  // Retired in list order, as removing the first spent one again and again would.
  for (auto it = m_particles.begin(); it != m_particles.end();) {
    // Retiring comes before moving, so a particle whose life falls to 0 in this tick is still
    // drawn once and goes in the next.
    if ((*it)->life > 0) {
      ++it;
      continue;
    }
    // The kind is read from the particle, so the count has to be lowered before the delete.
    --m_counts[(*it)->kind];
    delete *it;
    it = m_particles.erase(it);
  }
  for (tagWeatherParticle* p : m_particles) {
    zelk::MoveParticle(m_effect, p);
    DrawParticle(*p, offsetX, offsetY);
  }
  return true;
}
