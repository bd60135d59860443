// Reading and writing the configuration's ini keys, plain or encrypted.
//
// An encrypted value is the hexadecimal text of the cipher block that EncriptaAes makes of it with the
// configuration key; the point-of-sale client reads it back with the same key. Values pass through
// buffers of 1024 bytes, so a value may hold at most 1004 bytes (the block adds 20): a longer one is
// refused with a line in the error trace, never cut.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Comum/VPrintDeb.h"
#include "plataforma/perfil.h"

inline constexpr std::size_t kTamanhoBufferCifra = 1024;
inline constexpr std::size_t kMaiorValorCifrado = kTamanhoBufferCifra - 20;

class IniConfiguracao {
 public:
  IniConfiguracao(std::string sChave, VPrintDeb& trace);

  void GravaPlano(const std::string& sArquivo, const char* pcSecao, const char* pcChave,
                  const std::string& sValor);
  // False when the value is refused (too long) or cannot be enciphered; the key is then not written.
  bool GravaCifrado(const std::string& sArquivo, const char* pcSecao, const char* pcChave,
                    const std::string& sValor);

  std::string LePlano(const std::string& sArquivo, const char* pcSecao, const char* pcChave,
                      const char* pcPadrao = "") const;
  // Empty when the key is missing or its text does not decipher.
  std::string LeCifrado(const std::string& sArquivo, const char* pcSecao, const char* pcChave) const;

  // Whether the section holds the key (names compare without regard to case, as the profile does).
  static bool TemChave(const std::string& sArquivo, const char* pcSecao, const char* pcChave);

  // Between IniciaLote and AplicaLote writes are kept, and each file is then written once with all of
  // its keys, in the order they were given: the same bytes as key by key, for one trip to the disk per
  // file instead of one per key. Reads during a batch see the files as they were before it. A batch in
  // which a value was refused writes nothing, so that the files never hold half a configuration (an
  // encrypted copy missing beside its plain one). False when it wrote nothing for that reason or a file
  // could not be written.
  void IniciaLote();
  bool AplicaLote();

 private:
  std::string m_sChave;
  VPrintDeb& m_trace;
  bool m_bEmLote = false;
  bool m_bLoteRecusado = false;  // a value of the batch was refused
  // Files in the order of their first write, with their writes.
  std::vector<std::pair<std::string, std::vector<plataforma::GravacaoPerfil>>> m_vLote;
};
