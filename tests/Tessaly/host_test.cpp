// The library as a host built elsewhere sees it: loaded by path, bound by its three export names, and
// every operation called by its position in the table of virtual functions. This program lives in a
// folder without Pinvex, so every PP_ operation answers 15 and calls nothing.
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Tessaly/Tessaly.h"
#include "plataforma/biblioteca.h"
#include "tests/Tessaly/duplos.h"

namespace testetessaly {
namespace {

// Loads the built library at run time and drives it through raw table slots. The fixture binds the
// exports, creates one object before a test and hands it back to the library afterwards. A table
// of cases pairs a slot with a name and a correctly typed call, and a parameterised test runs
// them; a second test covers slots with other result types. Between them they reach slots 0 to 39,
// so moving a virtual function in the interface should break a check here.
static_assert(std::is_abstract_v<VTessaly>);
// Under the Itanium ABI a virtual destructor takes two entries, so one declared first would push
// PP_Open from slot 0 to slot 2.
static_assert(!std::has_virtual_destructor_v<VTessaly>, "a virtual destructor would take table slots");
static_assert(sizeof(VTessaly) == sizeof(void*), "the interface holds nothing but its table pointer");
static_assert(!std::has_virtual_destructor_v<VGravadorPinpad>);
static_assert(sizeof(VGravadorPinpad) == sizeof(void*));

// Calls slot iPosicao of the object's table as a host compiled elsewhere does (Itanium C++ ABI: the
// object goes first, then the arguments).
template <class Resultado, class... Argumentos>
Resultado ChamaPosicao(VTessaly* pObjeto, int iPosicao, Argumentos... args) {
  // The object begins with its table pointer, so reading it as void*** gives the array of function
  // addresses; the size check above leaves no room for anything else.
  void** apTabela = *reinterpret_cast<void***>(pObjeto);
  // These argument types become the callee's signature without any check. Deduction drops
  // references and turns a literal into const char*, so a slot that takes std::string,
  // std::string& or char needs its types spelled out by the caller.
  auto pFuncao = reinterpret_cast<Resultado (*)(VTessaly*, Argumentos...)>(apTabela[iPosicao]);
  return pFuncao(pObjeto, args...);
}

template <class Registro>
Registro Zerado() {
  Registro r;
  std::memset(&r, 0, sizeof r);
  return r;
}

class TessalyCarregada : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sErro;
    m_pBiblioteca = plataforma::BibliotecaDinamica::Carregar(TESSALY_LIB, sErro);
    ASSERT_NE(m_pBiblioteca, nullptr) << sErro;
    // decltype takes the signature from the header without evaluating the name, so the cast
    // follows the declaration and needs no link to the library.
    m_pCriar = reinterpret_cast<decltype(&_CreateInstance)>(m_pBiblioteca->Funcao("_CreateInstance"));
    m_pDestruir = reinterpret_cast<decltype(&_DeleteInstance)>(m_pBiblioteca->Funcao("_DeleteInstance"));
    ASSERT_NE(m_pCriar, nullptr);
    ASSERT_NE(m_pDestruir, nullptr);
    ASSERT_NE(m_pBiblioteca->Funcao("_LiberaTexto"), nullptr);
    pinpad = m_pCriar();
    ASSERT_NE(pinpad, nullptr);
  }
  void TearDown() override {
    // Google Test calls TearDown even when an ASSERT stopped SetUp, so the function pointer may
    // still be null. The object is destroyed here, while the library is still loaded and trace and
    // gravador still exist.
    if (m_pDestruir) m_pDestruir(pinpad);
  }

  TraceDuplo trace;
  GravadorDuplo gravador;
  VTessaly* pinpad = nullptr;

 private:
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBiblioteca;
  decltype(&_CreateInstance) m_pCriar = nullptr;
  decltype(&_DeleteInstance) m_pDestruir = nullptr;
};

struct CasoPosicao {
  int iPosicao;
  const char* pcNome;
  std::function<int(VTessaly*, int)> chamar;
};

// Destinations for the output pointers, shared by the cases. Their contents are not compared, so
// reuse between calls, even twice in one call, does not matter.
PP_GETCARD_PARAM g_stCartao;
PP_GOONCHIP_PARAM g_stChip;
PP_GETPIN_PARAM g_stSenha;
PP_GENERICCMD g_stGenerico;
PP_GETINFO_PARAM g_stInfo;
PP_CHECKEVENT_PARAM g_stEvento;
char g_acSaida[4096];
int g_i;
char* g_pc;

// Slot 22 is absent because it returns bool and works without Pinvex, so it cannot meet the
// expectation of 15; the last test calls it.
const CasoPosicao CASOS[] = {
    {0, "PP_Open", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, "01"); }},
    {1, "PP_Close", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, "FIM"); }},
    {2, "PP_Abort", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n); }},
    {3, "PP_Display", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, "OLA"); }},
    {4, "PP_StartGetKey", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n); }},
    {5, "PP_GetKey", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n); }},
    {6, "PP_StartGetPIN", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_STARTGETPIN_PARAM>()); }},
    {7, "PP_GetPIN", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, &g_stSenha, g_acSaida); }},
    {8, "PP_EncryptBuffer", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_ENCRYPTBUFFER_PARAM>(), g_acSaida); }},
    {9, "PP_GetDUKPT", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_GETDUKPT_PARAM>(), g_acSaida); }},
    {10, "PP_StartRemoveCard", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, static_cast<const char*>(nullptr)); }},
    {11, "PP_RemoveCard", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n); }},
    {12, "PP_StartGetCard", [](VTessaly* p, int n) {
       // The cast matters: a bare nullptr would be deduced as std::nullptr_t and not as the
       // pointer type in the slot's signature.
       return ChamaPosicao<int>(p, n, "", Zerado<PP_STARTGETCARD_PARAM>(), 0, static_cast<const std::vector<std::string>*>(nullptr));
     }},
    {13, "PP_GetCard", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, &g_stCartao, &g_i, g_acSaida, 0, g_acSaida); }},
    {14, "PP_ResumeGetCard", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n); }},
    {15, "PP_StartGoOnChip", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_STARTGOONCHIP_PARAM>()); }},
    {16, "PP_GoOnChip", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, &g_stChip, &g_i, &g_pc, &g_i, &g_pc, g_acSaida); }},
    {17, "PP_FinishChip", [](VTessaly* p, int n) {
       return ChamaPosicao<int>(p, n, Zerado<PP_FINISHCHIP_PARAM>(), 0, "", 0, "", 0, "", &g_i, &g_i, &g_pc, &g_i, &g_pc);
     }},
    {18, "PP_StartGenericCmd", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_STARTGENERICCMD>()); }},
    {19, "PP_GenericCmd", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, &g_stGenerico, g_acSaida); }},
    {20, "PP_GetInfo", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, "00", &g_stInfo); }},
    {21, "PP_DisplayEx", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, 3, "ABC"); }},
    {23, "PP_StartCheckEvent", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_STARTCHECKEVENT_PARAM>()); }},
    {24, "PP_CheckEvent", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, &g_stEvento); }},
    {25, "PP_DefineWKPAN", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_DEFINEWKPAN_PARAM>(), g_acSaida); }},
    {26, "PP_ChipDirect", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_CHIPDIRECT_PARAM>(), g_acSaida); }},
    {27, "PP_ChangeParameter", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_CHANGEPARAMETER_PARAM>()); }},
    {28, "PP_TableLoadInit", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, Zerado<PP_TABLELOADINIT_PARAM>()); }},
    {29, "PP_TableLoadRec", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, 1, 3, "003"); }},
    {30, "PP_TableLoadEnd", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n); }},
    {31, "PP_GetTimeStamp", [](VTessaly* p, int n) { return ChamaPosicao<int>(p, n, 1, g_acSaida); }},
};

class Posicao : public TessalyCarregada, public ::testing::WithParamInterface<CasoPosicao> {};

// Each PP_ operation, reached by its slot, names itself in its flow header and, without Pinvex, gives 15.
TEST_P(Posicao, OperacaoPPNaSuaPosicaoDa15SemPinvex) {
  const CasoPosicao& c = GetParam();
  // Slot 37 attaches the trace and recorder before the call under test. The types are explicit so
  // that "" arrives as std::string and 0 as char, and the extra parentheses keep the template
  // commas from splitting the macro's arguments.
  ASSERT_EQ((ChamaPosicao<int, std::string, VPrintDeb*, VGravadorPinpad*, char>(pinpad, 37, "", &trace, &gravador, 0)), 0);
  EXPECT_EQ(c.chamar(pinpad, c.iPosicao), 15);
  EXPECT_EQ(ChamaPosicao<int>(pinpad, 34), 15) << "UltimoErro";
  ASSERT_EQ(trace.vLinhas.size(), 1u) << "only the flow header";
  const std::string sFluxo = trace.vLinhas[0].sTexto;
  // The colon before and the blank after make the name exact: PP_Display is not found in a header
  // for PP_DisplayEx.
  EXPECT_NE(sFluxo.find(std::string(":CTessaly::") + c.pcNome + " "), std::string::npos) << sFluxo;
  // No entry on the way in either, so a replay made from this recorder would hold no trace of the
  // failed call.
  EXPECT_TRUE(gravador.vRegistros.empty());
}

INSTANTIATE_TEST_SUITE_P(Tabela, Posicao, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::to_string(info.param.iPosicao) + "_" + info.param.pcNome; });

TEST_F(TessalyCarregada, OperacoesSemPinvexNasSuasPosicoes) {
  EXPECT_EQ((ChamaPosicao<int, std::string, VPrintDeb*, VGravadorPinpad*, char>(pinpad, 38, "", &trace, nullptr, 0)), 0);
  std::string sPinpad, sCheckOut;
  // Without explicit reference types the strings would be passed by value and the texts written by
  // the slot would be lost.
  EXPECT_TRUE((ChamaPosicao<bool, int, std::string&, std::string&>(pinpad, 22, 63, sPinpad, sCheckOut)));
  EXPECT_EQ(sCheckOut, "63 - CARTAO BLOQUEADO");
  EXPECT_NE(trace.vLinhas.at(0).sTexto.find(":1789:CTessaly::MsgErro "), std::string::npos);

  FuncoesPinvex stFuncoes;
  std::memset(&stFuncoes, 0xFF, sizeof stFuncoes);
  // Starts non-null, so the null seen below must have been written by slot 32.
  void* hPinvex = &stFuncoes;
  ChamaPosicao<void>(pinpad, 32, &stFuncoes, &hPinvex);
  EXPECT_EQ(hPinvex, nullptr);
  EXPECT_FALSE(ChamaPosicao<bool>(pinpad, 33)) << "PinpadAberto";
  EXPECT_EQ(ChamaPosicao<int>(pinpad, 34), 0) << "UltimoErro";
  EXPECT_FALSE(ChamaPosicao<bool>(pinpad, 35)) << "CartaoChipContato";
  EXPECT_EQ(ChamaPosicao<int>(pinpad, 36), 0) << "FabricantePinpad";
  EXPECT_EQ(ChamaPosicao<int>(pinpad, 39), 0) << "Reservado";
  EXPECT_EQ(ChamaPosicao<int>(pinpad, 0, "01"), 15);
  EXPECT_EQ(ChamaPosicao<int>(pinpad, 34), 15) << "UltimoErro";
}

}  // namespace
}  // namespace testetessaly
