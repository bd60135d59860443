// Where the selector writes its ini entries: the system's profile service, or whatever a test puts there.
#pragma once

#include <string>

namespace seletor {

class VGravacaoPerfil {
 public:
  // Sets key sChave of section sSecao in the file sArquivo; false when the system refused the write.
  virtual bool GravarTexto(const std::string& sSecao, const std::string& sChave, const std::string& sValor,
                           const std::string& sArquivo) = 0;

 protected:
  ~VGravacaoPerfil() = default;
};

// The profile service of the platform layer.
class CGravacaoPerfilSistema final : public VGravacaoPerfil {
 public:
  bool GravarTexto(const std::string& sSecao, const std::string& sChave, const std::string& sValor,
                   const std::string& sArquivo) override;
};

}  // namespace seletor
