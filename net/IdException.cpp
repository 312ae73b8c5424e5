// The texts of the network failures, in the user's language.
#include "net/IdException.h"

// The system's text follows the number on a line of its own, after CR LF.
EIdSocketError::EIdSocketError(int Error, const std::string& SystemText)
    : EIdException("Erreur de socket # " + std::to_string(Error) + "\r\n" + SystemText), LastError(Error) {}

EIdHostNotFound::EIdHostNotFound(const std::string& Host) : EIdException("Hôte introuvable : " + Host) {}

EIdConnectTimeout::EIdConnectTimeout() : EIdException("Délai de connexion.") {}

// Rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2 s, and 1 ms gives 1 s.
EIdReadTimeout::EIdReadTimeout(unsigned TimeoutMs)
    : EIdException("Le serveur ne répond plus depuis " + std::to_string((TimeoutMs + 999) / 1000) + " s.") {}

EIdConnectionCut::EIdConnectionCut() : EIdException("Connexion fermée avant la fin de la réponse.") {}

EIdConnClosedGracefully::EIdConnClosedGracefully() : EIdException("Connexion fermée par le serveur.") {}

EIdTransferAbandoned::EIdTransferAbandoned() : EIdException("Transfert abandonné : l'application se termine.") {}

// Only the host is named; the reason the check failed is not part of the message.
EIdServerNotVerified::EIdServerNotVerified(const std::string& Host)
    : EIdException("L'identité du serveur " + Host + " n'a pas pu être vérifiée.") {}

EIdTLSFailure::EIdTLSFailure(const std::string& Host, const std::string& Reason)
    : EIdException("Échec de la connexion sécurisée avec " + Host + " : " + Reason, Reason) {}

// CredentialsSent picks the message: refused credentials when some were sent, a request for them
// when none were.
EIdProxyAuthentication::EIdProxyAuthentication(const std::string& ProxyName, bool CredentialsSent)
    : EIdException(CredentialsSent ? "Le proxy " + ProxyName + " a refusé l'identifiant et le mot de passe donnés."
                                   : "Le proxy " + ProxyName + " demande un identifiant et un mot de passe.") {}
