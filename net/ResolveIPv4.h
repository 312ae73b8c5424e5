// Host lookup is the same getaddrinfo call over BSD sockets and Winsock 2; each socket half
// includes this after its own system headers.
#pragma once
#include <string>

#include "net/SocketApi.h"

namespace socketapi {

inline bool ResolveIPv4(const std::string& Host, uint16_t Port, TAddress& Address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(Host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  Address.Host = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  Address.Port = htons(Port);
  freeaddrinfo(found);
  return true;
}

}  // namespace socketapi
