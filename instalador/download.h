// The verb "download": fetches a file of the backend with the cookies of the last login.
#pragma once

#include <string>
#include <string_view>

#include "instalador/execucao.h"

namespace instalador {

inline constexpr const char* COMANDO_DOWNLOAD = "Download";

// The file sNome under the backend command sComando, into sDestino.
Resultado download(Execucao& stExecucao, std::string_view sComando, std::string_view sNome,
                   const std::string& sDestino);

// Fetches sUrl into the file sDestino, created or replaced once the whole body has arrived; a failure
// leaves sDestino as it was. The destination's folders are not created.
Resultado downloadUrl(Execucao& stExecucao, const std::string& sUrl, const std::string& sDestino);

}  // namespace instalador
