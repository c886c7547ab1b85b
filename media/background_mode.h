// What a background mode plays.
#ifndef ZELK_MEDIA_BACKGROUND_MODE_H
#define ZELK_MEDIA_BACKGROUND_MODE_H

namespace zelk::media {

enum class BackgroundKind {
  kSegment,  // modes 0 and 1: a DirectMusic segment, listed with the manager's
  kGraph,    // mode 2: a DirectShow graph
  kNone,     // any other mode: the background operations do nothing
};

constexpr BackgroundKind KindOfMode(int mode) {
  return mode == 0 || mode == 1 ? BackgroundKind::kSegment
                                : mode == 2 ? BackgroundKind::kGraph : BackgroundKind::kNone;
}

// The repeat count that loops for ever.
constexpr int kRepeatForever = -1;

}  // namespace zelk::media

#endif
