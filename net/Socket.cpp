// Connecting, sending and receiving in short waits, so the window can be pumped in between.
#include "net/Socket.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "net/IdAntiFreeze.h"
#include "net/IdException.h"
#include "net/SocketApi.h"

namespace {

constexpr int ConnectSliceMs = 125;
constexpr size_t MaxTransferSize = 1 << 20;  // bytes handed to one send or recv call

using Clock = std::chrono::steady_clock;

[[noreturn]] void RaiseSocketError(int Error) { throw EIdSocketError(Error, socketapi::ErrorText(Error)); }
[[noreturn]] void RaiseLastError() { RaiseSocketError(socketapi::LastError()); }

void PumpMessages() {
  if (TIdAntiFreeze* antiFreeze = TIdAntiFreeze::Current()) antiFreeze->Idle();
}

void GiveUpIfEnding() {
  if (const TIdAntiFreeze* antiFreeze = TIdAntiFreeze::Current()) antiFreeze->CheckEnding();
}

// Name look-up pumps nothing.
socketapi::TAddress Resolve(const std::string& Host, uint16_t Port) {
  socketapi::TAddress address;
  if (Host.empty() || !socketapi::Resolve(Host, Port, address)) throw EIdHostNotFound(Host);
  return address;
}

// Slices the wait for a pending connect, pumping after each one, until TimeoutMs has passed.
void AwaitConnect(SocketHandle Handle, unsigned TimeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) throw EIdConnectTimeout();
    const long long limit = TIdAntiFreeze::Current() ? ConnectSliceMs : INT_MAX;
    const int slice = static_cast<int>(std::min<long long>(left, limit));
    int ready = socketapi::WaitReady(Handle, true, slice);
    if (ready > 0) break;
    if (ready < 0 && !socketapi::IsInterrupted(socketapi::LastError())) RaiseLastError();
    PumpMessages();
  }
  const int error = socketapi::ConnectResult(Handle);
  if (error < 0) RaiseLastError();
  if (error != 0) RaiseSocketError(error);
}

// Waits for the socket, in the anti-freeze's idle slices when there is one; for ever when
// LimitMs is 0, else raises EIdReadTimeout once LimitMs have passed without it being ready.
void AwaitReady(SocketHandle Handle, bool ForWrite, unsigned LimitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(LimitMs);
  for (;;) {
    TIdAntiFreeze* antiFreeze = TIdAntiFreeze::Current();
    long long slice = antiFreeze ? static_cast<long long>(antiFreeze->IdleTimeOut) : -1;
    if (LimitMs != 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) throw EIdReadTimeout(LimitMs);
      slice = slice < 0 ? left : std::min(slice, static_cast<long long>(left));
    }
    int ready = socketapi::WaitReady(Handle, ForWrite, static_cast<int>(slice));
    if (ready > 0) return;
    if (ready < 0 && !socketapi::IsInterrupted(socketapi::LastError())) RaiseLastError();
    PumpMessages();
  }
}

// After a send or recv that moved nothing: waits when the socket would block, raises on a
// failure.
void AwaitAfter(SocketHandle Handle, bool ForWrite, unsigned LimitMs) {
  const int error = socketapi::LastError();
  if (socketapi::IsWouldBlock(error))
    AwaitReady(Handle, ForWrite, LimitMs);
  else if (!socketapi::IsInterrupted(error))
    RaiseSocketError(error);
}

}  // namespace

TSocket::TSocket(const std::string& Host, uint16_t Port, unsigned TimeoutMs) {
  socketapi::Startup();
  const socketapi::TAddress address = Resolve(Host, Port);
  GiveUpIfEnding();
  const SocketHandle handle = socketapi::OpenStream();
  if (handle == NoSocket) RaiseLastError();
  try {
    socketapi::SetNonBlocking(handle);
    if (socketapi::Connect(handle, address) != 0) {
      if (!socketapi::IsConnectInProgress(socketapi::LastError())) RaiseLastError();
      AwaitConnect(handle, TimeoutMs);
    }
  } catch (...) {
    socketapi::Close(handle);
    throw;
  }
  Handle = handle;
}

TSocket::~TSocket() { socketapi::Close(Handle); }

void TSocket::SendAll(const std::string& Data) {
  size_t sent = 0;
  while (sent < Data.size()) {
    GiveUpIfEnding();
    const int count = static_cast<int>(std::min(Data.size() - sent, MaxTransferSize));
    const int written = socketapi::Send(Handle, Data.data() + sent, count);
    if (written < 0)
      AwaitAfter(Handle, true, 0);
    else
      sent += static_cast<size_t>(written);
  }
}

// Data already waiting is read at once; only an empty socket is waited for.
size_t TSocket::Receive(void* Buffer, size_t Count) {
  const int count = static_cast<int>(std::min(Count, MaxTransferSize));
  for (;;) {
    GiveUpIfEnding();
    const int read = socketapi::Recv(Handle, static_cast<char*>(Buffer), count);
    if (read >= 0) return static_cast<size_t>(read);
    AwaitAfter(Handle, false, ReadTimeoutMs);
  }
}
