// One TEF message: an ordered list of numbered fields, as the payment host exchanges them.
//
// Identifiers are four decimal digits and choose the kind of a field:
//   0000-7999  simple field   one value (any bytes, zero included)
//   8000-8999  nested message a list of simple fields and tables, encoded like a message
//   9000-9999  table          groups 0, 1, 2... of items, each a four-digit sub-identifier and a value
//
// Encoding ("%04d" counts, "%06d" lengths):
//   message  count(4) body-length(6) fields...
//   simple   id(4) length(6) value
//   nested   id(4) count(4) body-length(6) fields...
//   table    id(4) content-length(6) groups(4) { group-number(4) items(4) { sub-id(4) length(6) value } }
//
// Values are copied into memory the message owns, and their bytes are overwritten with zeros before that
// memory is given back (a value replaced, the message cleared or destroyed): the request carries the
// store's password.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configurador/ValorApagavel.h"

// An encoded message starts with its field count (4 digits) and its body's length (6 digits).
inline constexpr std::size_t kTamContagem = 4;
inline constexpr std::size_t kTamComprimento = 6;

class CMensagemTef {
 public:
  CMensagemTef();
  ~CMensagemTef();
  CMensagemTef(const CMensagemTef&) = delete;
  CMensagemTef& operator=(const CMensagemTef&) = delete;

  // Simple field (0000-7999): false, and nothing changes, for any other identifier.
  // A field that exists keeps its place and gets the new value.
  bool DefineCampo(int iId, std::string_view sValor);
  bool DefineCampo(int iId, const char* pcValor, std::size_t iTam);

  // Item of a table (identifier 9000-9999) in group 0 or in the given group. A group number that is
  // neither an existing group nor the next free one gives false and changes nothing.
  bool DefineItem(int iId, int iSubId, std::string_view sValor);
  bool DefineItem(int iId, int iGrupo, int iSubId, std::string_view sValor);

  // The same inside the nested message iAninhado (8000-8999), made at the end of the list if needed.
  bool DefineCampoAninhado(int iAninhado, int iId, std::string_view sValor);
  bool DefineItemAninhado(int iAninhado, int iId, int iSubId, std::string_view sValor);
  bool DefineItemAninhado(int iAninhado, int iId, int iGrupo, int iSubId, std::string_view sValor);

  // Value of a simple field; empty when it is missing or the identifier is not a simple field's.
  std::string ObtemCampo(int iId) const;

  // The whole encoding; empty for a message without fields.
  ValorApagavel Monta() const;

  // Clears the message and reads the buffer into it, never past its iTam bytes: a field that would run
  // past the end ends the reading and the fields read before it stay. Returns the identifier of the first
  // field read, 0 when there is none.
  int Desmonta(const char* pcBuffer, std::size_t iTam);

  void Limpa();

 private:
  struct Campo;
  class Leitor;

  Campo* Procura(std::string_view sId) const;
  Campo& ProcuraOuCria(std::string_view sId);
  CMensagemTef& Aninhada(std::string_view sId);
  std::size_t TamanhoCorpo() const;
  void EscreveCorpo(std::string& sSaida) const;
  void LeCampos(Leitor& leitor, int iQuantidade, bool bAninhada);

  std::vector<std::unique_ptr<Campo>> m_vCampos;
};
