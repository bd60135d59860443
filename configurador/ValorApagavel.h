// Bytes that are overwritten with zeros before their memory is given back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ValorApagavel {
 public:
  ValorApagavel() = default;
  explicit ValorApagavel(std::string_view sBytes) : m_sBytes(sBytes) {}
  ~ValorApagavel() { Apaga(); }
  ValorApagavel(const ValorApagavel&) = delete;
  ValorApagavel& operator=(const ValorApagavel&) = delete;
  // A moved string may leave its bytes behind in its own short-text buffer, so the source is copied and
  // wiped instead.
  ValorApagavel(ValorApagavel&& outro) : m_sBytes(outro.m_sBytes) { outro.Apaga(); }
  ValorApagavel& operator=(ValorApagavel&& outro) {
    if (this != &outro) {
      Define(outro.m_sBytes);
      outro.Apaga();
    }
    return *this;
  }

  // Replaces the bytes; the old ones are wiped first, as the new text may need a new block.
  void Define(std::string_view sBytes) {
    Apaga();
    m_sBytes.assign(sBytes.data(), sBytes.size());
  }
  // Wipes the whole block the text holds, not only its current length, and empties the value.
  void Apaga() {
    m_sBytes.resize(m_sBytes.capacity());
    volatile char* pcByte = m_sBytes.data();
    for (std::size_t i = 0; i < m_sBytes.size(); ++i) pcByte[i] = 0;
    m_sBytes.clear();
  }

  std::string& Texto() { return m_sBytes; }
  const std::string& Texto() const { return m_sBytes; }
  std::string_view Bytes() const { return m_sBytes; }
  const char* Dados() const { return m_sBytes.data(); }
  std::size_t Tamanho() const { return m_sBytes.size(); }
  bool Vazio() const { return m_sBytes.empty(); }

 private:
  std::string m_sBytes;
};
