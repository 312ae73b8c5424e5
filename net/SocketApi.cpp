// The socket calls that differ between Winsock 2 and BSD sockets.
#include "net/SocketApi.h"

#include <cstring>

#ifdef _WIN32

namespace socketapi {

// The function-local static runs WSAStartup once per process, even when several threads start at
// the same time; its outcome is not looked at.
void Startup() {
  static const bool Started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)Started;
}

int LastError() { return WSAGetLastError(); }
// A non-blocking Winsock connect reports WSAEWOULDBLOCK where BSD sockets report EINPROGRESS.
bool IsConnectInProgress(int Error) { return Error == WSAEWOULDBLOCK || Error == WSAEINPROGRESS; }
bool IsInterrupted(int Error) { return Error == WSAEINTR; }
bool IsWouldBlock(int Error) { return Error == WSAEWOULDBLOCK; }

// FormatMessageA returns 0 when it has no text, which gives an empty string. Its trailing CR, LF
// and blanks are cut off.
std::string ErrorText(int Error) {
  char buffer[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(Error), 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

void SetNonBlocking(SocketHandle Handle) {
  u_long on = 1;
  // A non-zero FIONBIO value turns non-blocking mode on.
  ioctlsocket(Handle, FIONBIO, &on);
}

void Close(SocketHandle Handle) { closesocket(Handle); }

int WaitReady(SocketHandle Handle, bool ForWrite, int TimeoutMs) {
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(Handle, &ready);
  // Winsock reports a failed connect in the exception set only.
  FD_SET(Handle, &failed);
  // The timeout in milliseconds is split into seconds and microseconds: 1250 gives {1, 250000}.
  timeval limit{TimeoutMs / 1000, (TimeoutMs % 1000) * 1000};
  // Winsock ignores select's first argument. A null timeval makes it wait without limit for a
  // negative TimeoutMs.
  int result = select(0, ForWrite ? nullptr : &ready, ForWrite ? &ready : nullptr, &failed,
                      TimeoutMs < 0 ? nullptr : &limit);
  // Readiness in either the ready set or the failed set counts as 1.
  return result > 0 ? 1 : result;
}

int Send(SocketHandle Handle, const char* Data, int Count) { return send(Handle, Data, Count, 0); }
int Recv(SocketHandle Handle, char* Buffer, int Count) { return recv(Handle, Buffer, Count, 0); }

}  // namespace socketapi

#else

#include <cerrno>
#include <fcntl.h>
#include <poll.h>

namespace socketapi {

void Startup() {}
int LastError() { return errno; }
bool IsConnectInProgress(int Error) { return Error == EINPROGRESS; }
bool IsInterrupted(int Error) { return Error == EINTR; }
bool IsWouldBlock(int Error) { return Error == EAGAIN || Error == EWOULDBLOCK; }
std::string ErrorText(int Error) { return std::strerror(Error); }

void SetNonBlocking(SocketHandle Handle) {
  // O_NONBLOCK is ORed into the current flags so that the others are kept.
  fcntl(Handle, F_SETFL, fcntl(Handle, F_GETFL) | O_NONBLOCK);
}

void Close(SocketHandle Handle) { close(Handle); }

int WaitReady(SocketHandle Handle, bool ForWrite, int TimeoutMs) {
  pollfd entry{Handle, static_cast<short>(ForWrite ? POLLOUT : POLLIN), 0};
  // A negative TimeoutMs makes poll wait without limit, matching the Windows branch.
  int result = poll(&entry, 1, TimeoutMs);
  return result > 0 ? 1 : result;
}

int Send(SocketHandle Handle, const char* Data, int Count) {
  // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE that would
  // end the process.
  return static_cast<int>(send(Handle, Data, Count, MSG_NOSIGNAL));
}
int Recv(SocketHandle Handle, char* Buffer, int Count) {
  return static_cast<int>(recv(Handle, Buffer, Count, 0));
}

}  // namespace socketapi

#endif
