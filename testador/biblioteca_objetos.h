// The PIN pad objects this program makes, and the object libraries they come from, loaded by name at run
// time and unloaded again when their last object is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DLL/Tessaly/VTessaly.h"
#include "plataforma/biblioteca.h"

namespace testador {

// A library loaded by this program.
struct tsInfoDll {
  std::string sNome;
  std::unique_ptr<plataforma::BibliotecaDinamica> pModulo;
};

// An object made by one of those libraries.
struct tsDadosObjeto {
  std::string sNome;
  VTessaly* pObjeto = nullptr;
};

class CBibliotecaObjetos {
 public:
  CBibliotecaObjetos() = default;
  // Objects still alive are destroyed by their library before it goes.
  ~CBibliotecaObjetos();
  CBibliotecaObjetos(const CBibliotecaObjetos&) = delete;
  CBibliotecaObjetos& operator=(const CBibliotecaObjetos&) = delete;

  // A new object of the library, or null when it cannot be loaded or lacks _CreateInstance (a library that
  // loaded stays loaded then).
  VTessaly* CriaObjeto(const std::string& sNomeBiblioteca);
  // Destroys an object made by CriaObjeto; the library goes when no other object of it is left. An object
  // this program did not make is left alone.
  void DestroiObjeto(VTessaly* pObjeto);

  std::size_t QuantasBibliotecas() const { return m_vBibliotecas.size(); }
  std::size_t QuantosObjetos() const { return m_vObjetos.size(); }

 private:
  tsInfoDll* AchaBiblioteca(const std::string& sNome);
  tsInfoDll* CarregaBiblioteca(const std::string& sNome);

  std::vector<tsInfoDll> m_vBibliotecas;
  std::vector<tsDadosObjeto> m_vObjetos;
};

}  // namespace testador
