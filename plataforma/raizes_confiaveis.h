// The certificate authorities that the system trusts, for a TLS client that checks a server's chain
// itself. On Windows: every certificate of the system's "Root" store (the machine's and the user's), in
// PEM, since a client that hands Schannel the check is not told the chain was checked everywhere (Wine
// accepts any chain that way). Elsewhere: empty, the TLS library reads the system's own bundle.
#pragma once

#include <string>

namespace plataforma {

std::string RaizesConfiaveisPem();

}  // namespace plataforma
