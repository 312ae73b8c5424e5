// TLS on Schannel through SSPI, over the project's own socket, so that the waits pump the
// window as plain transfers do. The server's chain is checked here against the system's root
// store (and a test build's extra root), with the host name, once the handshake is done.
#include "net/TlsSession.h"

#define SECURITY_WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wincrypt.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "net/IdException.h"

namespace {

// SSL_EXTRA_CERT_CHAIN_POLICY_PARA's flag for a chain whose root the caller vouches for.
constexpr DWORD IgnoreUnknownCa = 0x00000100;
// Skips the host-name comparison; set only when the certificate lists the address literal among
// its IP addresses.
constexpr DWORD IgnoreNameMismatch = 0x00001000;
// ALLOCATE_MEMORY has Schannel allocate output tokens, which SendToken frees; STREAM gives records
// framed with the sizes read after the handshake.
constexpr DWORD ContextRequests = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                  ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;
// Incoming grows by this much per read, then shrinks back to what arrived.
constexpr size_t ReceiveSlice = 16384 + 512;

std::string StatusText(SECURITY_STATUS Status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(Status));
  return std::string("erreur Schannel ") + text;
}

std::wstring Wide(const std::string& Text) {
  std::wstring wide(Text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), wide.data(),
                                         static_cast<int>(wide.size()));
  // Each ANSI byte gives at most one UTF-16 unit, so the input length is room enough.
  wide.resize(std::max(length, 0));
  return wide;
}

// The certificates of a PEM file, in a memory store; raises when there is none.
HCERTSTORE ReadRootFile(const std::string& Path, const std::string& Host) {
  // A missing file reads as empty text, finds no block and so raises below.
  std::ifstream file(Path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string pem = text.str();
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  const std::string begin = "-----BEGIN CERTIFICATE-----", end = "-----END CERTIFICATE-----";
  int added = 0;
  // Each BEGIN pairs with the next END after it; a BEGIN without END, or a null store, ends the
  // scan.
  for (size_t at = pem.find(begin); store && at != std::string::npos; at = pem.find(begin, at + 1)) {
    const size_t stop = pem.find(end, at);
    if (stop == std::string::npos) break;
    const std::string block = pem.substr(at, stop + end.size() - at);
    DWORD size = 0;
    // The first call only reports the DER length; a block that fails to decode is skipped, not
    // fatal.
    if (!CryptStringToBinaryA(block.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) continue;
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(block.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr))
      continue;
    if (CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size, CERT_STORE_ADD_ALWAYS, nullptr))
      ++added;
  }
  // The store is released here, since the caller gets no handle when this raises.
  if (added == 0) {
    if (store) CertCloseStore(store, 0);
    throw EIdTLSFailure(Host, "certificat racine illisible : " + Path);
  }
  return store;
}

bool StoreHolds(HCERTSTORE Store, PCCERT_CONTEXT Certificate) {
  PCCERT_CONTEXT found =
      CertFindCertificateInStore(Store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, Certificate, nullptr);
  if (!found) return false;
  CertFreeCertificateContext(found);
  return true;
}

// For an address literal: whether the certificate names it among its IP addresses (Wine's SSL
// policy matches names only).
bool NamesAddress(PCCERT_CONTEXT Certificate, const std::string& Host) {
  IN_ADDR address{};
  // Only a dotted IPv4 literal is checked; any other host returns false, leaving the name to the
  // SSL policy.
  if (inet_pton(AF_INET, Host.c_str(), &address) != 1) return false;
  const CERT_EXTENSION* extension = CertFindExtension(szOID_SUBJECT_ALT_NAME2, Certificate->pCertInfo->cExtension,
                                                      Certificate->pCertInfo->rgExtension);
  if (!extension) return false;
  CERT_ALT_NAME_INFO* names = nullptr;
  DWORD size = 0;
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_ALTERNATE_NAME, extension->Value.pbData, extension->Value.cbData,
                           CRYPT_DECODE_ALLOC_FLAG, nullptr, &names, &size))
    return false;
  bool found = false;
  for (DWORD i = 0; i < names->cAltEntry && !found; ++i) {
    const CERT_ALT_NAME_ENTRY& entry = names->rgAltEntry[i];
    // A match is an IP entry of exactly four bytes equal to the parsed address, both in network
    // order.
    found = entry.dwAltNameChoice == CERT_ALT_NAME_IP_ADDRESS && entry.IPAddress.cbData == sizeof address &&
            std::memcmp(entry.IPAddress.pbData, &address, sizeof address) == 0;
  }
  LocalFree(names);
  return found;
}

// The server's certificate chains up to a trusted root and names Host, at this time.
bool ServerVerifies(PCCERT_CONTEXT Server, const std::string& Host, HCERTSTORE ExtraRoots) {
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // Extra roots, when given, are the additional store for the chain, otherwise the server
  // certificate's own store; a chain that cannot be built fails.
  if (!CertGetCertificateChain(nullptr, Server, nullptr, ExtraRoots ? ExtraRoots : Server->hCertStore, &chainPara, 0,
                               nullptr, &chain))
    return false;
  // The chain's own status decides trust and dates (the SSL policy is not relied on for them:
  // Wine's passes a chain to an unknown root); a root of the test build's file counts as
  // trusted. The policy then checks the name.
  DWORD ignored = 0;
  const DWORD errors = chain->TrustStatus.dwErrorStatus;
  const CERT_SIMPLE_CHAIN* simple = chain->cChain == 1 ? chain->rgpChain[0] : nullptr;
  // The file's root passes only when an untrusted root is the sole error of a single simple chain
  // whose last element is in ExtraRoots; any other error, an expired date for instance, rejects
  // it.
  if (errors == CERT_TRUST_IS_UNTRUSTED_ROOT && ExtraRoots && simple && simple->cElement > 0 &&
      StoreHolds(ExtraRoots, simple->rgpElement[simple->cElement - 1]->pCertContext))
    ignored = IgnoreUnknownCa;
  else if (errors != CERT_TRUST_NO_ERROR) {
    CertFreeCertificateChain(chain);
    return false;
  }
  std::wstring name = Wide(Host);
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  // An address the certificate names among its addresses needs no name check.
  const bool address = NamesAddress(Server, Host);
  ssl.fdwChecks = ignored | (address ? IgnoreNameMismatch : 0);
  ssl.pwszServerName = name.data();
  CERT_CHAIN_POLICY_PARA policyPara{};
  policyPara.cbSize = sizeof policyPara;
  policyPara.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof status;
  const bool checked = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &status);
  CertFreeCertificateChain(chain);
  // A TRUE return only means the policy ran; status.dwError holds the verdict, 0 for a pass.
  return checked && status.dwError == 0;
}

}  // namespace

struct TTlsSession::TState {
  TConnection& Transport;
  std::string Host;
  CredHandle Credentials{};
  bool HasCredentials = false;
  CtxtHandle Context{};
  bool HasContext = false;
  // Filled after the handshake; SendAll frames records with its header, trailer and maximum
  // message sizes.
  SecPkgContext_StreamSizes Sizes{};
  std::vector<char> Incoming;  // received ciphertext not yet decrypted
  std::vector<char> Plain;     // decrypted bytes not yet handed out
  // Plain is used up when this reaches Plain.size().
  size_t PlainStart = 0;
  // Set by the server's close notification; Receive then returns 0.
  bool Closed = false;

  TState(TConnection& Transport, std::string Host) : Transport(Transport), Host(std::move(Host)) {}

  // Each handle is freed only if its flag shows it was acquired, the context before its
  // credentials.
  ~TState() {
    if (HasContext) DeleteSecurityContext(&Context);
    if (HasCredentials) FreeCredentialsHandle(&Credentials);
  }

  // More ciphertext; false once the server has closed.
  bool ReceiveMore() {
    // Appended, since a partial record from an earlier read must stay in front; a 0-byte read
    // leaves Incoming unchanged.
    const size_t old = Incoming.size();
    Incoming.resize(old + ReceiveSlice);
    const size_t count = Transport.Receive(Incoming.data() + old, ReceiveSlice);
    Incoming.resize(old + count);
    return count > 0;
  }

  void SendToken(SecBuffer& Token) {
    // Copied and freed before the send, so a send that raises leaves nothing allocated.
    if (Token.cbBuffer > 0 && Token.pvBuffer) {
      const std::string bytes(static_cast<const char*>(Token.pvBuffer), Token.cbBuffer);
      FreeContextBuffer(Token.pvBuffer);
      Token.pvBuffer = nullptr;
      Transport.SendAll(bytes);
    } else if (Token.pvBuffer) {
      FreeContextBuffer(Token.pvBuffer);
      Token.pvBuffer = nullptr;
    }
  }

  // Keeps only the bytes an SSPI call left unread at the end of Incoming.
  void KeepExtra(const SecBuffer& Extra) {
    // SECBUFFER_EXTRA counts unread bytes at the input's end: 300 bytes with 40 extra drop the
    // first 260 and keep 40.
    if (Extra.BufferType == SECBUFFER_EXTRA && Extra.cbBuffer > 0)
      Incoming.erase(Incoming.begin(), Incoming.end() - Extra.cbBuffer);
    else
      Incoming.clear();
  }

  void Handshake() {
    std::string target = Host;
    SECURITY_STATUS status = SEC_I_CONTINUE_NEEDED;
    bool first = true;
    for (;;) {
      SecBuffer in[2] = {{static_cast<unsigned long>(Incoming.size()), SECBUFFER_TOKEN, Incoming.data()},
                         {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
      SecBuffer out[1] = {{0, SECBUFFER_TOKEN, nullptr}};
      SecBufferDesc outDesc{SECBUFFER_VERSION, 1, out};
      unsigned long attributes = 0;
      // The first call has no context or input and yields the ClientHello; later calls pass
      // Incoming and the context Schannel filled.
      status = InitializeSecurityContextA(&Credentials, first ? nullptr : &Context, target.data(), ContextRequests, 0,
                                          0, first ? nullptr : &inDesc, 0, &Context, &outDesc, &attributes, nullptr);
      // Only a first call that did not fail leaves a context for the destructor to delete.
      if (first && !FAILED(status)) HasContext = true;
      first = false;
      // Only part of the server's message is here: more bytes are appended and the whole input
      // offered again.
      if (status == SEC_E_INCOMPLETE_MESSAGE) {
        if (!ReceiveMore()) throw EIdTLSFailure(Host, "connexion fermée pendant la négociation");
        continue;
      }
      // Any token goes out before the status is judged, so the last flight is sent before
      // returning.
      SendToken(out[0]);
      if (status == SEC_E_OK) {
        // Bytes after the handshake stay in Incoming for Receive to decrypt.
        KeepExtra(in[1]);
        return;
      }
      if (status == SEC_I_CONTINUE_NEEDED || status == SEC_I_INCOMPLETE_CREDENTIALS) {
        KeepExtra(in[1]);
        // INCOMPLETE_CREDENTIALS is answered by calling again; a new read happens only when no
        // leftover bytes remain, since those may hold the next message.
        if (status == SEC_I_CONTINUE_NEEDED && Incoming.empty() && !ReceiveMore())
          throw EIdTLSFailure(Host, "connexion fermée pendant la négociation");
        continue;
      }
      throw EIdTLSFailure(Host, StatusText(status));
    }
  }

  void VerifyServer(HCERTSTORE ExtraRoots) {
    PCCERT_CONTEXT server = nullptr;
    // Manual validation let the handshake accept any certificate, so it is checked here; none at
    // all counts as unverified.
    if (QueryContextAttributesA(&Context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &server) != SEC_E_OK || !server)
      throw EIdServerNotVerified(Host);
    const bool verified = ServerVerifies(server, Host, ExtraRoots);
    CertFreeCertificateContext(server);
    if (!verified) throw EIdServerNotVerified(Host);
  }

  // Decrypts what has arrived into Plain; false when a whole record is still missing.
  bool DecryptWaiting() {
    if (Incoming.empty()) return false;
    // Decrypted in place; the empty buffers come back describing the plaintext and any bytes after
    // the record.
    SecBuffer buffers[4] = {{static_cast<unsigned long>(Incoming.size()), SECBUFFER_DATA, Incoming.data()},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    const SECURITY_STATUS status = DecryptMessage(&Context, &desc, 0, nullptr);
    // A partial record: Incoming stays whole and false asks for more bytes.
    if (status == SEC_E_INCOMPLETE_MESSAGE) return false;
    if (status == SEC_I_CONTEXT_EXPIRED) {
      Closed = true;
      return true;
    }
    if (status != SEC_E_OK) throw EIdTLSFailure(Host, StatusText(status));
    // Plain is replaced, so this runs only once Receive has handed out all of it.
    Plain.clear();
    PlainStart = 0;
    const SecBuffer* extra = nullptr;
    for (const SecBuffer& buffer : buffers) {
      // The plaintext points into Incoming, so it is copied before Incoming is trimmed.
      if (buffer.BufferType == SECBUFFER_DATA)
        Plain.assign(static_cast<const char*>(buffer.pvBuffer),
                     static_cast<const char*>(buffer.pvBuffer) + buffer.cbBuffer);
      if (buffer.BufferType == SECBUFFER_EXTRA) extra = &buffer;
    }
    if (extra)
      Incoming.erase(Incoming.begin(), Incoming.end() - extra->cbBuffer);
    else
      Incoming.clear();
    return true;
  }
};

TTlsSession::TTlsSession(TConnection& Transport, const std::string& Host, const std::string& RootCertFile)
    : State(std::make_unique<TState>(Transport, Host)) {
  TState& s = *State;
  // Read before any Schannel handle exists, so a bad file raises with nothing to release.
  HCERTSTORE extraRoots = RootCertFile.empty() ? nullptr : ReadRootFile(RootCertFile, Host);
  try {
    SCHANNEL_CRED credentials{};
    credentials.dwVersion = SCHANNEL_CRED_VERSION;
    credentials.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    // No client certificate is picked by Schannel, and the server check is left to VerifyServer.
    credentials.dwFlags = SCH_CRED_NO_DEFAULT_CREDS | SCH_CRED_MANUAL_CRED_VALIDATION;
    char package[] = UNISP_NAME_A;
    const SECURITY_STATUS status = AcquireCredentialsHandleA(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr,
                                                             &credentials, nullptr, nullptr, &s.Credentials, nullptr);
    if (status != SEC_E_OK) throw EIdTLSFailure(Host, StatusText(status));
    s.HasCredentials = true;
    s.Handshake();
    s.VerifyServer(extraRoots);
  } catch (...) {
    // The store is closed on failure as on success; TState's destructor frees whatever handles
    // were acquired.
    if (extraRoots) CertCloseStore(extraRoots, 0);
    throw;
  }
  if (extraRoots) CertCloseStore(extraRoots, 0);
  const SECURITY_STATUS sizes = QueryContextAttributesA(&s.Context, SECPKG_ATTR_STREAM_SIZES, &s.Sizes);
  if (sizes != SEC_E_OK) throw EIdTLSFailure(Host, StatusText(sizes));
}

TTlsSession::~TTlsSession() = default;

void TTlsSession::SendAll(const std::string& Data) {
  TState& s = *State;
  std::vector<char> record;
  for (size_t sent = 0; sent < Data.size();) {
    // Records carry at most cbMaximumMessage bytes: 40000 bytes with a 16384 maximum give 16384,
    // 16384 and 7232.
    const size_t count = std::min<size_t>(Data.size() - sent, s.Sizes.cbMaximumMessage);
    record.resize(s.Sizes.cbHeader + count + s.Sizes.cbTrailer);
    std::memcpy(record.data() + s.Sizes.cbHeader, Data.data() + sent, count);
    SecBuffer buffers[4] = {{s.Sizes.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
                            {static_cast<unsigned long>(count), SECBUFFER_DATA, record.data() + s.Sizes.cbHeader},
                            {s.Sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + s.Sizes.cbHeader + count},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    const SECURITY_STATUS status = EncryptMessage(&s.Context, 0, &desc, 0);
    if (status != SEC_E_OK) throw EIdTLSFailure(s.Host, StatusText(status));
    // The bytes sent are summed from the buffer sizes EncryptMessage left, which may be smaller
    // than allocated.
    s.Transport.SendAll(std::string(record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer));
    sent += count;
  }
}

size_t TTlsSession::Receive(void* Buffer, size_t Count) {
  TState& s = *State;
  // A closed session gives 0, a decrypted record rechecks since it may hold nothing, and a partial
  // one reads more.
  while (s.PlainStart == s.Plain.size()) {
    if (s.Closed) return 0;
    if (s.DecryptWaiting()) continue;
    // A server that closes without a TLS farewell has closed all the same: the body's framing
    // tells a complete reply from a cut one.
    if (!s.ReceiveMore()) return 0;
  }
  // The rest stays in Plain: a 16384-byte record read with Count 4096 takes four calls.
  const size_t count = std::min(Count, s.Plain.size() - s.PlainStart);
  std::memcpy(Buffer, s.Plain.data() + s.PlainStart, count);
  s.PlainStart += count;
  return count;
}
