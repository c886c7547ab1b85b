// The renderer's own texts (GBK bytes where they are not ASCII; scripts/gbk
// makes the literals from readable text).
#ifndef ZELK_RENDER3D_TEXTS_H
#define ZELK_RENDER3D_TEXTS_H

namespace zelk {

// Shown by C3DRender::Create when the factory returns no Direct3D object.
inline constexpr const char kNoDirect3D[] = "This pragrom must DirectX 8.1 or Later version.";
// Shown for a full-screen set-up whose depth is neither 16 nor 32; a windowed one does not check
// the depth.
inline constexpr const char kOnly16Or32[] = "Only support 16bit color & 32bit color!";
inline constexpr const char kErrorTitle[] = "Error";
// The six lines from here are three pairs, one per mode in the order tried. They are logged
// through "%s", so their own characters are not read as a format.
inline constexpr const char kHardwareOk[] = "Initialize Hardware vertexprocessing. .............. OK!";
inline constexpr const char kHardwareError[] = "Initialize Hardware vertexprocessing. .............. Error!";
inline constexpr const char kMixedOk[] = "Once more Initialize Mixed vertexprocessing. ..............OK!";
inline constexpr const char kMixedError[] = "Once more Initialize Mixed vertexprocessing. ..............Error!";
inline constexpr const char kSoftwareOk[] = "Once more Initialize Software Vertexprocessing. ..............OK!";
inline constexpr const char kSoftwareError[] =
    "Once more Initialize Software Vertexprocessing. ..............Error!";
// "可用纹理贴图内存：%f" with the megabytes.
inline constexpr const char kTextureMemory[] =
    "\xbf\xc9\xd3\xc3\xce\xc6\xc0\xed\xcc\xf9\xcd\xbc\xc4\xda\xb4\xe6\xa3\xba%f";
inline constexpr const char kOwnVertexBufferFailed[] = "Create VextexBuffer Error!";
// Covers the text sprite as well, since MakeFont fails when either cannot be made.
inline constexpr const char kFontFailed[] = "Create D3DX Font!";
inline constexpr const char kLightFailed[] = "Set Light Error!";
// Shared by CMapped::Lock and the renderer's own point and line drawing.
inline constexpr const char kLockVertexFailed[] = "can't lock vertex!";
// Takes three ints in this order: shown ticks, shown frames, colour depth. EndScene must pass them
// the same way.
inline constexpr const char kFrameLine[] = "Ticks=%d/sec  FPS=%d/sec  ColorDepth=%dbit";
// "释放图像数据错误！来源于图形模块释放位图数据。"
inline constexpr const char kReleaseFailed[] =
    "\xca\xcd\xb7\xc5\xcd\xbc\xcf\xf1\xca\xfd\xbe\xdd\xb4\xed\xce\xf3\xa3\xa1\xc0\xb4\xd4\xb4\xd3\xda\xcd"
    "\xbc\xd0\xce\xc4\xa3\xbf\xe9\xca\xcd\xb7\xc5\xce\xbb\xcd\xbc\xca\xfd\xbe\xdd\xa1\xa3";
// "宋体"
inline constexpr const char kDefaultFace[] = "\xcb\xce\xcc\xe5";
inline constexpr const char kTextureSizeRefused[] = "Texture From File Error, Width or Height can't identify";
inline constexpr const char kMappedBufferFailed[] = "Create VextexBuffer Error! (CMapped)";
// Passed to Failed as the format, with the file name without its folder. Also used when the subset
// arrays cannot be allocated.
inline constexpr const char kMeshNotFound[] = "3DModule: Could not find %s !";
inline constexpr const char kMeshTextureNotFound[] = "3DModule: Could not find %s texture map";

}  // namespace zelk

#endif
