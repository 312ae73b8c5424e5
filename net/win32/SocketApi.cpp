// Winsock 2 behind the socket calls of the HTTP client.
#include "net/SocketApi.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "net/ResolveIPv4.h"

namespace socketapi {

namespace {
SOCKET Native(SocketHandle Handle) { return static_cast<SOCKET>(Handle); }
}  // namespace

void Startup() {
  // The function-local static runs WSAStartup, asking for Winsock 2.2, on the first call only;
  // later calls find it done.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

int LastError() { return WSAGetLastError(); }
// Winsock reports an unfinished non-blocking connect as WSAEWOULDBLOCK, not EINPROGRESS, so both
// count.
bool IsConnectInProgress(int Error) { return Error == WSAEWOULDBLOCK || Error == WSAEINPROGRESS; }
bool IsInterrupted(int Error) { return Error == WSAEINTR; }
bool IsWouldBlock(int Error) { return Error == WSAEWOULDBLOCK; }

std::string ErrorText(int Error) {
  char buffer[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(Error), 0, buffer, sizeof buffer, nullptr);
  // FormatMessageA returns 0 when it has no text for the code, which leaves an empty string; the
  // line break and spaces that end a system message are then stripped.
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool Resolve(const std::string& Host, uint16_t Port, TAddress& Address) { return ResolveIPv4(Host, Port, Address); }

SocketHandle OpenStream() { return static_cast<SocketHandle>(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)); }

void SetNonBlocking(SocketHandle Handle) {
  u_long on = 1;
  // A nonzero FIONBIO argument switches the socket to non-blocking mode.
  ioctlsocket(Native(Handle), FIONBIO, &on);
}

int Connect(SocketHandle Handle, const TAddress& Address) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = Address.Host;
  peer.sin_port = Address.Port;
  return connect(Native(Handle), reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
}

int ConnectResult(SocketHandle Handle) {
  int error = 0;
  int length = sizeof error;
  // 0 once a connect succeeded, its pending error otherwise, -1 if getsockopt itself fails.
  if (getsockopt(Native(Handle), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) return -1;
  return error;
}

void Close(SocketHandle Handle) { closesocket(Native(Handle)); }

int WaitReady(SocketHandle Handle, bool ForWrite, int TimeoutMs) {
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(Native(Handle), &ready);
  // Winsock reports a failed connect in the exception set only.
  FD_SET(Native(Handle), &failed);
  // The timeout splits into seconds and microseconds, e.g. 2500 ms gives 2 s and 500000 µs; a
  // negative one passes no timeval, so select waits without limit.
  timeval limit{TimeoutMs / 1000, (TimeoutMs % 1000) * 1000};
  int result =
      select(0, ForWrite ? nullptr : &ready, ForWrite ? &ready : nullptr, &failed, TimeoutMs < 0 ? nullptr : &limit);
  // Winsock ignores select's first argument; a socket found in either set, ready or failed,
  // becomes 1, 0 is a timeout and SOCKET_ERROR a failure.
  return result > 0 ? 1 : result;
}

int Send(SocketHandle Handle, const char* Data, int Count) { return send(Native(Handle), Data, Count, 0); }
int Recv(SocketHandle Handle, char* Buffer, int Count) { return recv(Native(Handle), Buffer, Count, 0); }

}  // namespace socketapi
