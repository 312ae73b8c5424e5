// The socket calls TSocket needs, over Winsock 2 (win32/) or BSD sockets (posix/), so that it
// has one code path and no system header.
#pragma once
#include <cstdint>
#include <string>

using SocketHandle = intptr_t;  // a SOCKET on Windows, a descriptor elsewhere
constexpr SocketHandle NoSocket = -1;

namespace socketapi {

// An IPv4 address and port, both in network byte order.
struct TAddress {
  uint32_t Host = 0;
  uint16_t Port = 0;
};

void Startup();  // once per process; Winsock needs it
int LastError();
bool IsConnectInProgress(int Error);
bool IsInterrupted(int Error);
bool IsWouldBlock(int Error);
std::string ErrorText(int Error);
// The first IPv4 address of Host; false when it has none.
bool Resolve(const std::string& Host, uint16_t Port, TAddress& Address);
// A TCP stream socket, or NoSocket (see LastError).
SocketHandle OpenStream();
void SetNonBlocking(SocketHandle Handle);
// 0, or -1 (see LastError; a non-blocking socket reports a connect in progress there).
int Connect(SocketHandle Handle, const TAddress& Address);
// The outcome of a finished non-blocking connect: 0 or the system's error number; -1 when it
// cannot be read (see LastError).
int ConnectResult(SocketHandle Handle);
void Close(SocketHandle Handle);
// Waits up to TimeoutMs (negative: without limit) until Handle can be read, or written (which
// includes a finished or failed connect). 1 ready, 0 time passed, -1 failure (see LastError).
int WaitReady(SocketHandle Handle, bool ForWrite, int TimeoutMs);
int Send(SocketHandle Handle, const char* Data, int Count);
int Recv(SocketHandle Handle, char* Buffer, int Count);

}  // namespace socketapi
