// Hand-made TGA and BMP files for the reader tests.
#ifndef ZELK_TESTS_IMAGE_FILES_H
#define ZELK_TESTS_IMAGE_FILES_H

#include <stdint.h>

#include <string>

namespace zelk::test {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8 & 0xff);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// An 18-byte TGA header, the identification field, then `data`.
inline std::string Tga(int type, int depth, int width, int height, int descriptor, const std::string& data,
                       const std::string& id = "", int mapType = 0) {
  std::string s;
  s += static_cast<char>(id.size());
  s += static_cast<char>(mapType);
  s += static_cast<char>(type);
  s += std::string(9, '\0');  // colour-map fields, x and y origin
  Put16(s, width);
  Put16(s, height);
  s += static_cast<char>(depth);
  s += static_cast<char>(descriptor);
  return s + id + data;
}

// A run-length 32-bit TGA, top row first, of width x height grey pixels in
// packets of 128 equal ones: 5 bytes a packet, so even 20000 x 20000 pixels
// (1.6 GB decoded) fit in 16 MB of file.
inline std::string RunLengthTga(int width, int height) {
  const size_t packets = (static_cast<size_t>(width) * height + 127) / 128;
  std::string runs(packets * 5, '\0');
  for (size_t i = 0; i < packets; ++i) {
    runs[i * 5] = static_cast<char>(0xFF);  // a run of 128
    runs[i * 5 + 3] = static_cast<char>(0x80);
    runs[i * 5 + 4] = static_cast<char>(0xFF);
  }
  return Tga(10, 32, width, height, 0x20, runs);
}

// File header, an information header of `headerSize` bytes (40 filled in,
// the rest zero), the palette, then the pixel rows as given.
inline std::string Bmp(int32_t width, int32_t height, int depth, const std::string& palette, const std::string& rows,
                       uint32_t compression = 0, uint32_t headerSize = 40) {
  std::string info;
  Put32(info, headerSize);
  Put32(info, static_cast<uint32_t>(width));
  Put32(info, static_cast<uint32_t>(height));
  Put16(info, 1);
  Put16(info, depth);
  Put32(info, compression);
  Put32(info, static_cast<uint32_t>(rows.size()));
  info += std::string(16, '\0');
  info.resize(headerSize < 40 ? 40 : headerSize, '\0');
  std::string s = "BM";
  Put32(s, static_cast<uint32_t>(14 + info.size() + palette.size() + rows.size()));
  Put32(s, 0);
  Put32(s, static_cast<uint32_t>(14 + info.size() + palette.size()));
  return s + info + palette + rows;
}

}  // namespace zelk::test

#endif
