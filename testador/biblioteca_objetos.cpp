/*
 * Keeps two lists, loaded libraries and living objects, tied together by the library's name.
 * CriaObjeto loads a library on first use and records the object; DestroiObjeto hands the object
 * back to the library that made it and unloads that library with its last object. An object's code
 * lives in its library, so the object must always go first.
 */
#include "testador/biblioteca_objetos.h"

#include <algorithm>

namespace testador {
namespace {

constexpr char kCriaInstancia[] = "_CreateInstance";
constexpr char kApagaInstancia[] = "_DeleteInstance";

using FnCriaInstancia = VTessaly* (*)();
using FnApagaInstancia = void (*)(VTessaly*);

}  // namespace

CBibliotecaObjetos::~CBibliotecaObjetos() {
  while (!m_vObjetos.empty()) {
    const std::size_t iAntes = m_vObjetos.size();
    DestroiObjeto(m_vObjetos.back().pObjeto);
    // A library that lost its _DeleteInstance cannot take the object back: drop it.
    if (m_vObjetos.size() == iAntes) m_vObjetos.pop_back();
  }
}

tsInfoDll* CBibliotecaObjetos::AchaBiblioteca(const std::string& sNome) {
  const auto it = std::find_if(m_vBibliotecas.begin(), m_vBibliotecas.end(),
                               [&](const tsInfoDll& stInfo) { return stInfo.sNome == sNome; });
  // Points into the vector: a later push_back or erase there makes it invalid.
  return it == m_vBibliotecas.end() ? nullptr : &*it;
}

tsInfoDll* CBibliotecaObjetos::CarregaBiblioteca(const std::string& sNome) {
  if (tsInfoDll* pInfo = AchaBiblioteca(sNome)) return pInfo;
  std::string sErro;
  auto pModulo = plataforma::BibliotecaDinamica::Carregar(sNome, sErro);
  if (!pModulo) return nullptr;
  m_vBibliotecas.push_back(tsInfoDll{sNome, std::move(pModulo)});
  return &m_vBibliotecas.back();
}

VTessaly* CBibliotecaObjetos::CriaObjeto(const std::string& sNomeBiblioteca) {
  tsInfoDll* pInfo = CarregaBiblioteca(sNomeBiblioteca);
  if (pInfo == nullptr) return nullptr;
  auto pfnCria = reinterpret_cast<FnCriaInstancia>(pInfo->pModulo->Funcao(kCriaInstancia));
  if (pfnCria == nullptr) return nullptr;
  VTessaly* pObjeto = pfnCria();
  if (pObjeto != nullptr) m_vObjetos.push_back(tsDadosObjeto{sNomeBiblioteca, pObjeto});
  return pObjeto;
}

void CBibliotecaObjetos::DestroiObjeto(VTessaly* pObjeto) {
  const auto itObjeto = std::find_if(m_vObjetos.begin(), m_vObjetos.end(),
                                     [&](const tsDadosObjeto& stDados) { return stDados.pObjeto == pObjeto; });
  if (itObjeto == m_vObjetos.end()) return;
  // A copy, because the erase below invalidates itObjeto while the name is still needed to look
  // for other objects of the library.
  const std::string sNome = itObjeto->sNome;
  tsInfoDll* pInfo = CarregaBiblioteca(sNome);
  if (pInfo == nullptr) return;
  auto pfnApaga = reinterpret_cast<FnApagaInstancia>(pInfo->pModulo->Funcao(kApagaInstancia));
  if (pfnApaga == nullptr) return;
  pfnApaga(pObjeto);
  m_vObjetos.erase(itObjeto);
  const bool bOutroObjeto = std::any_of(m_vObjetos.begin(), m_vObjetos.end(),
                                        [&](const tsDadosObjeto& stDados) { return stDados.sNome == sNome; });
  if (bOutroObjeto) return;
  // pInfo still holds, since m_vBibliotecas has not changed since the lookup; its distance from
  // the first element gives the iterator that erase wants.
  m_vBibliotecas.erase(m_vBibliotecas.begin() + (pInfo - m_vBibliotecas.data()));
}

}  // namespace testador
