// The networking code's own texts, as GBK bytes (scripts/gbk makes these
// literals from readable text).
#ifndef ZELK_NET_NET_TEXTS_H
#define ZELK_NET_NET_TEXTS_H

namespace zelk::net {

// ---- Failures of socket steps (English in the library too) ----
inline constexpr const char kCreateError[] = "WinSocket Create Error!";
// Connect and Listen return 5 with it. The worker is started before the socket is bound, so
// nothing has been bound or sent by then.
inline constexpr const char kThreadError[] = "WinSocket AcceptThread Create Error!";
// Result 6. Connect binds to port 0, which lets the system pick the local port; Listen binds to
// m_nPort, so a port already taken shows up here.
inline constexpr const char kBindError[] = "WinSocket Bind Error!";
// Result 7. Connect and Listen give it before they contact or admit a peer, but Accept gives it
// when the accepted socket is already held in m_Socket.
inline constexpr const char kEventSelectError[] = "WinSocket EventSelect Error!";
// Result 8, from Listen alone. The worker is already running and the socket bound by then, and
// m_bListening is not set.
inline constexpr const char kListenError[] = "WinSocket Listen Error!";
// Accept reports it with the Winsock error code instead of going through StepFailed, and returns
// 1. m_Socket is INVALID_SOCKET at that point.
inline constexpr const char kAcceptError[] = "WinSocket Accept Error!";
// Result 10. Send gives it for a negative length, or for null data with a positive length, before
// any byte goes out. SendBytes gives it for errors other than a full socket, or when the
// connection was closed meanwhile; a peer that takes nothing for too long gets kSendTimedOut
// instead.
inline constexpr const char kSendError[] = "WinSocket Send Error!";
// Result 11 from Recv, which reads the error code before its SocketUse ends, since releasing the
// socket may close it and change the thread's last error.
inline constexpr const char kRecvError[] = "WinSocket Recv Error!";
// GetReceivableSize returns 1 with it and leaves the caller's count unwritten; DrainBeforeClose
// stops on that result.
inline constexpr const char kIoctlError[] = "WinSocket ioctlsocket Error!";
// A trace and not a failure: SendBytes puts it out once the whole length has gone, however many
// send calls that took.
inline constexpr const char kSendTrace[] = "socket send data!";
// 无法解析目标地址！
inline constexpr const char kUnresolved[] =
    "\xce\xde\xb7\xa8\xbd\xe2\xce\xf6\xc4\xbf\xb1\xea\xb5\xd8\xd6\xb7\xa3\xa1";

// ---- Packets and the packet coder ----
// 网络数据队列存在不可预测错误！
inline constexpr const char kQueueError[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb6\xd3\xc1\xd0\xb4\xe6\xd4\xda\xb2\xbb\xbf\xc9\xd4\xa4\xb2\xe2"
    "\xb4\xed\xce\xf3\xa3\xa1";
// 网络数据包长度小于等于0，异常消息包！
inline constexpr const char kLengthNotPositive[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb0\xfc\xb3\xa4\xb6\xc8\xd0\xa1\xd3\xda\xb5\xc8\xd3\xda"
    "0\xa3\xac\xd2\xec\xb3\xa3\xcf\xfb\xcf\xa2\xb0\xfc\xa3\xa1";
// 网络数据包长度超出上限，异常消息包！
inline constexpr const char kLengthTooLarge[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb0\xfc\xb3\xa4\xb6\xc8\xb3\xac\xb3\xf6\xc9\xcf\xcf\xde\xa3\xac"
    "\xd2\xec\xb3\xa3\xcf\xfb\xcf\xa2\xb0\xfc\xa3\xa1";
// 网络数据队列内存不足，断开连接！
inline constexpr const char kQueueOutOfMemory[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb6\xd3\xc1\xd0\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac"
    "\xb6\xcf\xbf\xaa\xc1\xac\xbd\xd3\xa3\xa1";
// 服务器网络数据总量超出上限，断开连接！
inline constexpr const char kServerBudgetExceeded[] =
    "\xb7\xfe\xce\xf1\xc6\xf7\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xd7\xdc\xc1\xbf\xb3\xac\xb3\xf6"
    "\xc9\xcf\xcf\xde\xa3\xac\xb6\xcf\xbf\xaa\xc1\xac\xbd\xd3\xa3\xa1";
// 网络发送超时，对方不接收数据，断开连接！
inline constexpr const char kSendTimedOut[] =
    "\xcd\xf8\xc2\xe7\xb7\xa2\xcb\xcd\xb3\xac\xca\xb1\xa3\xac\xb6\xd4\xb7\xbd\xb2\xbb\xbd\xd3"
    "\xca\xd5\xca\xfd\xbe\xdd\xa3\xac\xb6\xcf\xbf\xaa\xc1\xac\xbd\xd3\xa3\xa1";
// 解码处理未正常返回！
inline constexpr const char kDecoderResult[] =
    "\xbd\xe2\xc2\xeb\xb4\xa6\xc0\xed\xce\xb4\xd5\xfd\xb3\xa3\xb7\xb5\xbb\xd8\xa3\xa1";
// 网络解码模块出错！
inline constexpr const char kDecoderFault[] =
    "\xcd\xf8\xc2\xe7\xbd\xe2\xc2\xeb\xc4\xa3\xbf\xe9\xb3\xf6\xb4\xed\xa3\xa1";
// 编码处理未正常返回！
inline constexpr const char kEncoderResult[] =
    "\xb1\xe0\xc2\xeb\xb4\xa6\xc0\xed\xce\xb4\xd5\xfd\xb3\xa3\xb7\xb5\xbb\xd8\xa3\xa1";
// 网络编码模块出错！
inline constexpr const char kEncoderFault[] =
    "\xcd\xf8\xc2\xe7\xb1\xe0\xc2\xeb\xc4\xa3\xbf\xe9\xb3\xf6\xb4\xed\xa3\xa1";
// 加载网络数据通讯动态编码码库失败！ and the same with the missing export.
#define ZELK_NET_CODER_LOAD_FAILED \
  "\xbc\xd3\xd4\xd8\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xcd\xa8\xd1\xb6\xb6\xaf\xcc\xac\xb1\xe0\xc2\xeb" \
  "\xc2\xeb\xbf\xe2\xca\xa7\xb0\xdc\xa3\xa1"
// The macro is a plain literal, so the texts below join their suffix to it at compile time, and it
// can be undefined after the last of them.
inline constexpr const char kCoderLoadFailed[] = ZELK_NET_CODER_LOAD_FAILED;
inline constexpr const char kCoderNoDecoder[] = ZELK_NET_CODER_LOAD_FAILED "(Decoder)";
inline constexpr const char kCoderNoEncoder[] = ZELK_NET_CODER_LOAD_FAILED "(Encoder)";
inline constexpr const char kCoderNoDefaultLength[] = ZELK_NET_CODER_LOAD_FAILED "(DefaultLength)";
inline constexpr const char kCoderNoDecoderLength[] = ZELK_NET_CODER_LOAD_FAILED "(DecoderLength)";
inline constexpr const char kCoderNoEncoderLength[] = ZELK_NET_CODER_LOAD_FAILED "(EncoderLength)";
#undef ZELK_NET_CODER_LOAD_FAILED

// ---- WinSock start-up ----
// WinSock版本错误!
inline constexpr const char kWinSockVersion[] = "WinSock\xb0\xe6\xb1\xbe\xb4\xed\xce\xf3!";
// 无法正常释放Winsocket
inline constexpr const char kWinSockRelease[] = "\xce\xde\xb7\xa8\xd5\xfd\xb3\xa3\xca\xcd\xb7\xc5Winsocket";

// ---- Thread traces ----
// 网络通讯线程创建成功!
inline constexpr const char kWorkerStarted[] =
    "\xcd\xf8\xc2\xe7\xcd\xa8\xd1\xb6\xcf\xdf\xb3\xcc\xb4\xb4\xbd\xa8\xb3\xc9\xb9\xa6!";
// R is no hexadecimal digit, so the escape before it ends by itself and the word can follow in the
// same literal.
inline constexpr const char kWorkerRead[] = "\xbd\xd3\xca\xd5\xb5\xbdRead!";    // 接收到Read!
// W cannot extend the escape either.
inline constexpr const char kWorkerWrite[] = "\xbd\xd3\xca\xd5\xb5\xbdWrite!";  // 接收到Write!
// Split because A is a hexadecimal digit: \xbdA would be read as one escape, too large for a char.
inline constexpr const char kWorkerAccept[] = "\xbd\xd3\xca\xd5\xb5\xbd" "Accept!";  // 接收到Accept!
// 接收到Connect! 连接成功! / 接收到Connect! 连接失败!
inline constexpr const char kWorkerConnected[] =
    "\xbd\xd3\xca\xd5\xb5\xbd" "Connect! \xc1\xac\xbd\xd3\xb3\xc9\xb9\xa6!";
// C is a hexadecimal digit too, hence the split; the later escapes follow a space and need none.
inline constexpr const char kWorkerConnectFailed[] =
    "\xbd\xd3\xca\xd5\xb5\xbd" "Connect! \xc1\xac\xbd\xd3\xca\xa7\xb0\xdc!";
// Split before the C, which the escape would otherwise swallow.
inline constexpr const char kWorkerClose[] = "\xbd\xd3\xca\xd5\xb5\xbd" "Close!";  // 接收到Close!
// 接收socket中剩余数据!
inline constexpr const char kWorkerRemaining[] =
    "\xbd\xd3\xca\xd5socket\xd6\xd0\xca\xa3\xd3\xe0\xca\xfd\xbe\xdd!";
// 网络线程异常访问！
inline constexpr const char kWorkerException[] =
    "\xcd\xf8\xc2\xe7\xcf\xdf\xb3\xcc\xd2\xec\xb3\xa3\xb7\xc3\xce\xca\xa3\xa1";
// 网络通讯线程 Close!
inline constexpr const char kWorkerEnded[] = "\xcd\xf8\xc2\xe7\xcd\xa8\xd1\xb6\xcf\xdf\xb3\xcc Close!";
// 网络数据服务线程创建成功!
inline constexpr const char kServiceStarted[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb7\xfe\xce\xf1\xcf\xdf\xb3\xcc\xb4\xb4\xbd\xa8\xb3\xc9\xb9\xa6!";
// 服务数据线程接收到read!消息
inline constexpr const char kServiceRead[] =
    "\xb7\xfe\xce\xf1\xca\xfd\xbe\xdd\xcf\xdf\xb3\xcc\xbd\xd3\xca\xd5\xb5\xbdread!\xcf\xfb\xcf\xa2";
// 服务数据线程接收到write消息!
inline constexpr const char kServiceWrite[] =
    "\xb7\xfe\xce\xf1\xca\xfd\xbe\xdd\xcf\xdf\xb3\xcc\xbd\xd3\xca\xd5\xb5\xbdwrite\xcf\xfb\xcf\xa2!";
// 服务数据线程接收到客户端close消息!
inline constexpr const char kServiceClose[] =
    "\xb7\xfe\xce\xf1\xca\xfd\xbe\xdd\xcf\xdf\xb3\xcc\xbd\xd3\xca\xd5\xb5\xbd\xbf\xcd\xbb\xa7\xb6\xcb"
    "close\xcf\xfb\xcf\xa2!";
// 网络数据服务线程异常！
inline constexpr const char kServiceException[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb7\xfe\xce\xf1\xcf\xdf\xb3\xcc\xd2\xec\xb3\xa3\xa3\xa1";
// 网络连接超时！
inline constexpr const char kServiceTimeout[] = "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb3\xac\xca\xb1\xa3\xa1";
// 网络数据服务线程 Close!
inline constexpr const char kServiceEnded[] =
    "\xcd\xf8\xc2\xe7\xca\xfd\xbe\xdd\xb7\xfe\xce\xf1\xcf\xdf\xb3\xcc Close!";

}  // namespace zelk::net

#endif
