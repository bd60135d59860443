// The host's call recorder as the PIN pad object sees it. The host implements it; the PIN pad object only
// calls it, by the position of each operation in the table of virtual functions. So this class declares
// exactly the host's operations, in the host's order, and nothing else virtual: no virtual destructor
// (the host owns and destroys its recorder), no helper.
#pragma once

#include <string>

class VGravadorPinpad {
 public:
  // True while the answers are to come from a recording instead of the PIN pad.
  virtual bool EmReproducao() = 0;
  // Called after ReproduzChamada had no answer (a negative result).
  virtual void FalhaReproducao() = 0;
  // The host's own; the PIN pad object never calls it. Declared only to keep the next two in their places.
  virtual void OperacaoDoHost() = 0;
  // Records one call: device "PIN", the PP_ function's name, direction "E" (in) or "S" (out), the return
  // code as decimal text and the call's data.
  virtual void GravaChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao,
                            std::string sRetorno, std::string sDados) = 0;
  // The recorded answer of the next call: fills the return code text and the data. Negative: no answer.
  virtual int ReproduzChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao,
                              std::string& sRetorno, std::string& sDados) = 0;

 protected:
  VGravadorPinpad() = default;
  VGravadorPinpad(const VGravadorPinpad&) = default;
  VGravadorPinpad& operator=(const VGravadorPinpad&) = default;
  ~VGravadorPinpad() = default;
};
