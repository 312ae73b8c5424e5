// BSD sockets behind the socket calls of the HTTP client.
#include "net/SocketApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/ResolveIPv4.h"

namespace socketapi {

// POSIX sockets need no setup before use, so this does nothing.
void Startup() {}
int LastError() { return errno; }
bool IsConnectInProgress(int Error) { return Error == EINPROGRESS; }
bool IsInterrupted(int Error) { return Error == EINTR; }
bool IsWouldBlock(int Error) { return Error == EAGAIN || Error == EWOULDBLOCK; }
std::string ErrorText(int Error) { return std::strerror(Error); }

bool Resolve(const std::string& Host, uint16_t Port, TAddress& Address) { return ResolveIPv4(Host, Port, Address); }

SocketHandle OpenStream() { return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }

void SetNonBlocking(SocketHandle Handle) {
  const int fd = static_cast<int>(Handle);
  // The current flags are kept and O_NONBLOCK added to them, after which connect returns at once
  // with EINPROGRESS.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int Connect(SocketHandle Handle, const TAddress& Address) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  // Host and Port are copied unchanged, so TAddress must already hold both in network byte order.
  peer.sin_addr.s_addr = Address.Host;
  peer.sin_port = Address.Port;
  return connect(static_cast<int>(Handle), reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
}

int ConnectResult(SocketHandle Handle) {
  int error = 0;
  socklen_t length = sizeof error;
  // Once a non-blocking connect ends: 0 for success, the socket's pending error otherwise, -1 if
  // getsockopt itself fails.
  if (getsockopt(static_cast<int>(Handle), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -1;
  return error;
}

void Close(SocketHandle Handle) { close(static_cast<int>(Handle)); }

int WaitReady(SocketHandle Handle, bool ForWrite, int TimeoutMs) {
  pollfd entry{static_cast<int>(Handle), static_cast<short>(ForWrite ? POLLOUT : POLLIN), 0};
  int result = poll(&entry, 1, TimeoutMs);
  // Any positive count, including one from an error or hang-up event, becomes 1; 0 is a timeout,
  // -1 a failure.
  return result > 0 ? 1 : result;
}

int Send(SocketHandle Handle, const char* Data, int Count) {
  // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE.
  return static_cast<int>(send(static_cast<int>(Handle), Data, Count, MSG_NOSIGNAL));
}

int Recv(SocketHandle Handle, char* Buffer, int Count) {
  return static_cast<int>(recv(static_cast<int>(Handle), Buffer, Count, 0));
}

}  // namespace socketapi
