// Whole files: read at once, and replaced in one step so that no reader ever sees half of a write.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

enum class LeituraArquivo { Lido, NaoExiste, Erro };

// The whole content of the file in sTexto. NaoExiste when there is no such file (or a part of its folder
// is missing); Erro when it exists and cannot be read, with the system's reason in sErro.
LeituraArquivo LerArquivo(const std::string& sCaminho, std::string& sTexto, std::string& sErro);

// Where a replacement stopped.
enum class FalhaSubstituicao {
  Nenhuma,
  Criacao,  // the new file could not be made beside the old one
  Gravacao  // writing it, getting it to the disk or giving it the file's name failed
};

// Replaces the file (made when missing) with sTexto: the text goes to a new file in the same folder,
// reaches the disk, and then takes the file's name in one step, so that at any moment the file holds
// either its old or its new text, and a failure leaves the old one whole. An existing file keeps its
// permissions; a link is followed, so that the file it points to is the one replaced. On failure the new
// file is removed and sErro holds the system's reason.
FalhaSubstituicao SubstituirArquivo(const std::string& sCaminho, std::string_view sTexto, std::string& sErro);

}  // namespace plataforma
