// The link as the host meets it: acknowledgement, answers, rejects, repeats, cancels, the record.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "pinpad_teste.h"
#include "plataforma/relogio.h"

namespace testes {
namespace {

using pinpadvirtual::PinpadVirtual;
using pinpadvirtual::Recebido;
using pinpadvirtual::Resposta;

class Enlace : public PinpadTeste {};

TEST_F(Enlace, OpnEAceitoERespondidoComCheckCerto) {
  const std::uint32_t iAntes = plataforma::TickMs();
  // The bytes are spelled out, check included, so this test doesn't lean on the Quadro helper:
  // SYN, "OPN000", ETB, then 77 5E. The answer is 14 bytes: ACK, SYN, nine of payload, ETB and two
  // of check.
  m_pHost->Enviar(std::string("\x16\x4F\x50\x4E\x30\x30\x30\x17\x77\x5E", 10));
  EXPECT_EQ(m_pHost->LerAteQuadro(), std::string("\x06\x16OPN000000\x17\xB4\xAD", 14));

  ASSERT_TRUE(m_pPinpad->AguardarRecebidos(1, 3000));
  const std::vector<Recebido> vRecebidos = m_pPinpad->Recebidos();
  ASSERT_EQ(vRecebidos.size(), 1u);
  EXPECT_TRUE(vRecebidos[0].bQuadro);
  EXPECT_TRUE(vRecebidos[0].bCheckOk);
  EXPECT_EQ(vRecebidos[0].sPayload, "OPN000");
  // Both sides are unsigned distances from iAntes, so the comparison holds when the tick counter
  // wraps. A tick taken before iAntes would turn into a huge distance and fail.
  EXPECT_LE(static_cast<std::uint32_t>(vRecebidos[0].iTickMs - iAntes),
            static_cast<std::uint32_t>(plataforma::TickMs() - iAntes))
      << "the tick is taken when the frame arrived";
}

TEST_F(Enlace, CheckErradoRecebeNakSoDepoisDaLinhaQuietaEORepetidoPassa) {
  std::string sQuadro = Quadro("OPN000");
  // Flipping one bit of the last check byte leaves the payload readable, which is why the record
  // below still shows "OPN000" with bCheckOk false.
  sQuadro.back() = static_cast<char>(sQuadro.back() ^ 0x01);
  // The broken frame and stray bytes behind it: one NAK for the lot, once the line is quiet.
  m_pHost->Enviar(sQuadro + "resto");
  EXPECT_EQ(m_pHost->Ler(1), kNak);
  EXPECT_EQ(m_pHost->LerAteSilencio(), "") << "one NAK only";

  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
  const std::vector<Recebido> vRecebidos = m_pPinpad->Recebidos();
  ASSERT_EQ(vRecebidos.size(), 2u) << "the bytes dropped after the bad frame are not recorded";
  EXPECT_FALSE(vRecebidos[0].bCheckOk);
  EXPECT_EQ(vRecebidos[0].sPayload, "OPN000");
  EXPECT_TRUE(vRecebidos[1].bCheckOk);
}

TEST_F(Enlace, NakDoHostRepeteAUltimaRespostaESemRespostaNadaVem) {
  m_pHost->Enviar(kNak);
  EXPECT_EQ(m_pHost->LerAteSilencio(), "") << "no response yet: nothing to repeat";

  // After the mnemonic come a three-digit status and a three-digit length: 000, then 020 for the
  // 20 characters of "REDE VIRTUAL 03 1.00".
  const std::string sResposta = Quadro("GIN000020REDE VIRTUAL 03 1.00");
  EXPECT_EQ(Trocar("GIN00203"), kAck + sResposta);
  m_pHost->Enviar(kNak);
  EXPECT_EQ(m_pHost->LerAteQuadro(), sResposta);
  m_pHost->Enviar(kNak);
  EXPECT_EQ(m_pHost->LerAteQuadro(), sResposta) << "as often as the host asks";
}

TEST_F(Enlace, CanRespondeEotEDerrubaORespostaPendente) {
  m_pHost->Enviar(kCan);
  EXPECT_EQ(m_pHost->Ler(1), kEot);

  // The 200 given here leaves time for the CAN to arrive before the notification is due. The 400
  // ms of quiet asked for below outlasts it, so a notification that survived the CAN would be
  // seen.
  m_pPinpad->DefinirNotificacoes("GCR", {"INSIRA O CARTAO"}, 200);
  m_pHost->Enviar(Quadro(ComandoLeitura()));
  EXPECT_EQ(m_pHost->Ler(1), kAck);
  m_pHost->Enviar(kCan);
  EXPECT_EQ(m_pHost->Ler(1), kEot);
  EXPECT_EQ(m_pHost->LerAteSilencio(400), "") << "neither the notification nor the answer comes after CAN";

  // A CAN in the middle of a frame cancels too, and drops the part received.
  m_pHost->Enviar("\x16OPN0" + kCan);
  EXPECT_EQ(m_pHost->Ler(1), kEot);
  // If the "OPN0" cut off by the CAN had been kept, this command would not be read as a fresh
  // frame and the normal answer would not come.
  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
}

// A second command needs no CAN before it: its arrival alone drops what the GCR still had to send.
// The final 800 ms of quiet covers the notification's 300 and the answer's 300 even if they add up
// to 600.
TEST_F(Enlace, ComandoNovoDerrubaOBloqueanteEmCurso) {
  m_pPinpad->DefinirNotificacoes("GCR", {"PASSE O CARTAO"}, 300);
  m_pPinpad->DefinirAtraso("GCR", 300);
  m_pHost->Enviar(Quadro(ComandoLeitura()));
  EXPECT_EQ(m_pHost->Ler(1), kAck);
  EXPECT_EQ(Trocar("OPN"), kAck + Quadro("OPN000000"));
  EXPECT_EQ(m_pHost->LerAteSilencio(800), "") << "the GCR's notification and answer were dropped";
}

TEST_F(Enlace, NotificacoesAntesDaRespostaSoNoProximoComando) {
  m_pPinpad->DefinirNotificacoes("GCR", {"INSIRA OU PASSE", "O CARTAO"}, 20);
  // The text is padded with spaces to the 32 characters its length field announces: "INSIRA OU
  // PASSE" has 15, so 17 spaces follow.
  EXPECT_EQ(Trocar(ComandoLeitura()), kAck + Quadro("NTM000032INSIRA OU PASSE                 "));
  EXPECT_EQ(m_pHost->LerAteQuadro(), Quadro("NTM000032O CARTAO                        "));
  // Compares just the head of the answer (mnemonic, status 000, length 342); the card data behind
  // it is not the subject here.
  EXPECT_EQ(Payload(m_pHost->LerAteQuadro()).substr(0, 9), "GCR000342");
  EXPECT_EQ(Payload(Trocar(ComandoLeitura())).substr(0, 9), "GCR000342") << "the notifications were for one command";
}

TEST_F(Enlace, ComandoDesconhecidoRecebeErr010) {
  // An unknown mnemonic, one too short and one in lower case. The frames themselves are well
  // formed, so each is acknowledged before the ERR answer, which carries a status and no data.
  for (const std::string sComando : {"XYZ000", "ab", "xyz000"}) {
    SCOPED_TRACE(sComando);
    EXPECT_EQ(Trocar(sComando), kAck + Quadro("ERR010"));
  }
}

struct CasoComando {
  std::string sComando;
  std::string sResposta;
};
// GoogleTest finds this by the type's namespace and shows the command in failure messages instead
// of a dump of the struct's bytes.
void PrintTo(const CasoComando& caso, std::ostream* pSaida) { *pSaida << caso.sComando; }

class RespostasPadrao : public PinpadTeste, public ::testing::WithParamInterface<CasoComando> {};

TEST_P(RespostasPadrao, CadaComandoTemSuaResposta) {
  EXPECT_EQ(Trocar(GetParam().sComando), kAck + Quadro(GetParam().sResposta));
}

// Each case runs on a new fixture, so no table load is open and TLR and TLE get status 010. In the
// FNC answer the length 050 counts all the characters that follow, while the inner 0022 counts
// bytes: the three tagged fields take 8 + 22 + 14 = 44 hex digits, or 22 bytes. FNC003abc005defgh
// has correct block lengths and is refused for what the blocks hold.
INSTANTIATE_TEST_SUITE_P(
    Enlace, RespostasPadrao,
    ::testing::Values(
        CasoComando{"OPN", "OPN000000"},
        CasoComando{"OPN000", "OPN000000"},
        CasoComando{"CLO" + Bloco("        PINPAD VIRTUAL          "), "CLO000000"},
        CasoComando{"DSP" + Bloco("     APROVADA                   "), "DSP000000"},
        CasoComando{"GIN00200", "GIN000100VIRTUAL PINPAD      PPV-100            C1.0.0               1.08"
                                "PPV 1.0.0       PPV00000000000000001"},
        CasoComando{"GIN00201", "GIN000020REDE VIRTUAL 01 1.00"},
        CasoComando{"GIN000", "GIN011"},
        CasoComando{"GIN0020X", "GIN011"},
        CasoComando{"GTS00205", "GTS0000100000000000"},
        // A block whose length does not match what follows is refused.
        CasoComando{"DSP040CURTO", "DSP011"},
        CasoComando{"FNC" + Bloco("0000000000") + Bloco("000"),
                    "FNC000050" "0022" "9F270140" "9F26088170F6E5D4C3B2A1" "95050000008000" "00"},
        CasoComando{"FNC003abc005defgh", "FNC011"},
        CasoComando{"TLR00201", "TLR010"},
        CasoComando{"TLE000", "TLE010"}));

TEST_F(Enlace, StatusEDadosDoCenarioNoLugarDoPadrao) {
  // The first value is the status, sent as three digits. With 31 the answer ends there, without
  // even a length field; with 0 and data, as for GIN below, the length is worked out from the
  // text.
  m_pPinpad->DefinirResposta("DSP", Resposta{31, "", 0});
  EXPECT_EQ(Trocar("DSP000"), kAck + Quadro("DSP031")) << "an error status goes alone";
  m_pPinpad->DefinirResposta("GIN", Resposta{0, "CURTA", 0});
  EXPECT_EQ(Trocar("GIN00200"), kAck + Quadro("GIN000005CURTA"));
  EXPECT_EQ(Trocar("GIN00201"), kAck + Quadro("GIN000005CURTA")) << "the answer holds for every GIN";
  m_pPinpad->DefinirResposta("ZZZ", Resposta{0, "NOVO", 0});
  EXPECT_EQ(Trocar("ZZZ"), kAck + Quadro("ZZZ000004NOVO")) << "a mnemonic given an answer is known";
  // The scenario's own mistakes surface as exceptions at the call, not on the wire: a mnemonic in
  // lower case, and 1000 characters, one more than three digits can announce.
  EXPECT_THROW(m_pPinpad->DefinirResposta("gin", Resposta{}), std::invalid_argument);
  EXPECT_THROW(m_pPinpad->DefinirResposta("GIN", Resposta{0, std::string(1000, 'x'), 0}), std::invalid_argument);
}

TEST_F(Enlace, CargaDeTabelasFicaNoAparelhoPorRede) {
  // A record opens with its own length in three digits, 010 and 008 here. The TLR block adds a
  // two-digit record count in front, hence TLR012 (2 + 10) and TLR010 (2 + 8).
  const std::string sRegistro1 = "010101ABCD";
  const std::string sRegistro2 = "00801XYZ";
  const std::string sInicio = "TLI012" + std::string("01") + "2012024010";
  EXPECT_EQ(Trocar("GTS00201"), kAck + Quadro("GTS0000100000000000"));
  // Status 020 still opens the load: the records that follow are accepted, and the version shows
  // up in GTS after TLE closes it.
  EXPECT_EQ(Trocar(sInicio), kAck + Quadro("TLI020")) << "a version the PIN pad lacks";
  EXPECT_EQ(Trocar("TLR012" + std::string("01") + sRegistro1), kAck + Quadro("TLR000000"));
  EXPECT_EQ(Trocar("TLR010" + std::string("01") + sRegistro2), kAck + Quadro("TLR000000"));
  EXPECT_EQ(Trocar("TLE000"), kAck + Quadro("TLE000000"));
  EXPECT_EQ(Trocar("GTS00201"), kAck + Quadro("GTS0000102012024010"));

  auto mTabelas = m_pPinpad->Tabelas();
  ASSERT_EQ(mTabelas.count(1), 1u);
  EXPECT_EQ(mTabelas[1].sTimestamp, "2012024010");
  EXPECT_EQ(mTabelas[1].vsRegistros, (std::vector<std::string>{sRegistro1, sRegistro2}));

  EXPECT_EQ(Trocar("TLR012" + std::string("01") + sRegistro1), kAck + Quadro("TLR010")) << "no load begun";
  // Status 000 opens a load as well. That is why the next TLR is refused with 011, for its
  // contents, and not with 010 as it was a moment ago.
  EXPECT_EQ(Trocar(sInicio), kAck + Quadro("TLI000000")) << "the version it holds";
  EXPECT_EQ(Trocar("TLR012" + std::string("02") + sRegistro1), kAck + Quadro("TLR011"))
      << "two records announced, one given";
  EXPECT_EQ(Trocar("TLE000"), kAck + Quadro("TLE000000"));
  EXPECT_TRUE(m_pPinpad->Tabelas().empty()) << "a load with no record in it removes the network's tables";
  EXPECT_EQ(Trocar("GTS00201"), kAck + Quadro("GTS0000100000000000"));
}

TEST_F(Enlace, RegistroGuardaQuadrosEControlesEmOrdem) {
  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
  m_pHost->Enviar(kNak);
  EXPECT_EQ(m_pHost->LerAteQuadro(), Quadro("OPN000000"));
  m_pHost->Enviar("\x06");
  // The lone ACK gets no reply to read, so the test waits on the record itself before looking at
  // it.
  ASSERT_TRUE(m_pPinpad->AguardarRecebidos(3, 3000));
  std::vector<Recebido> vRecebidos = m_pPinpad->Recebidos();
  ASSERT_EQ(vRecebidos.size(), 3u);
  EXPECT_EQ(vRecebidos[0].sPayload, "OPN000");
  EXPECT_FALSE(vRecebidos[1].bQuadro);
  EXPECT_EQ(vRecebidos[1].cControle, 0x15);
  EXPECT_EQ(vRecebidos[2].cControle, 0x06) << "a stray byte outside a frame is recorded as it came";
  EXPECT_LE(static_cast<std::uint32_t>(vRecebidos[1].iTickMs - vRecebidos[0].iTickMs),
            static_cast<std::uint32_t>(vRecebidos[2].iTickMs - vRecebidos[0].iTickMs));

  m_pPinpad->LimparRegistro();
  EXPECT_TRUE(m_pPinpad->Recebidos().empty());
  EXPECT_FALSE(m_pPinpad->AguardarRecebidos(1, 50)) << "nothing more came";
}

TEST_F(Enlace, QuadroLongoDemaisERecusado) {
  // There is no ETB in these bytes, so the refusal comes from length alone. It is recorded as one
  // frame with a bad check.
  m_pHost->Enviar("\x16" + std::string(1100, 'A'));
  EXPECT_EQ(m_pHost->Ler(1), kNak);
  ASSERT_TRUE(m_pPinpad->AguardarRecebidos(1, 3000));
  EXPECT_FALSE(m_pPinpad->Recebidos()[0].bCheckOk);
}

TEST_F(Enlace, EnviarQuadroEBrutosChegamAoHost) {
  m_pPinpad->EnviarBrutos("\x06\x06");
  EXPECT_EQ(m_pHost->Ler(2), "\x06\x06");
  m_pPinpad->EnviarQuadro("NTM000005TEXTO");
  EXPECT_EQ(m_pHost->LerAteQuadro(), Quadro("NTM000005TEXTO"));
}

// Raises or lowers CAP_SYS_ADMIN in the calling thread's effective set (capabilities are per thread).
bool TrocarAdministrador(bool bLigar) {
  // A pid of 0 means the calling thread. Version 3 splits its 64-bit sets over two 32-bit entries,
  // hence the array of two; CAP_SYS_ADMIN is bit 21 and so lives in the first.
  __user_cap_header_struct stCabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct astDados[2] = {};
  if (syscall(SYS_capget, &stCabecalho, astDados) != 0) return false;
  // Raising is masked by the permitted set, because capset refuses an effective capability that is
  // not permitted. In a process that never had it the bit stays off and the call still succeeds.
  if (bLigar)
    astDados[0].effective |= (1u << CAP_SYS_ADMIN) & astDados[0].permitted;
  else
    astDados[0].effective &= ~(1u << CAP_SYS_ADMIN);
  return syscall(SYS_capset, &stCabecalho, astDados) == 0;
}

// Opens the port again, giving the PIN pad's thread the moment it needs to notice that the previous
// host closed (a host that reopens at once may meet the port still marked exclusive).
std::unique_ptr<HostCru> Reabrir(const std::string& sCaminho) {
  for (int iTentativa = 0;; ++iTentativa) {
    try {
      return std::make_unique<HostCru>(sCaminho);
    } catch (const std::runtime_error&) {
      // After 200 waits of 10 ms, about two seconds, the last failure goes on to the caller.
      if (iTentativa == 200) throw;
      plataforma::Dormir(10);
    }
  }
}

// The serial layer opens ports exclusive; a host that closed must leave the port to the next one, even
// when the next one cannot override the exclusive mark (anyone but root).
TEST_F(Enlace, HostFechaEOutroAbreAPortaDeNovo) {
  // Linux lets a holder of CAP_SYS_ADMIN open a terminal marked exclusive, which would make the
  // second open below succeed. The destructor raises the capability again on each way out,
  // including an early return from an ASSERT.
  struct SemAdministrador {
    SemAdministrador() { bTrocou = TrocarAdministrador(false); }
    ~SemAdministrador() { TrocarAdministrador(true); }
    bool bTrocou;
  } semAdministrador;
  ASSERT_TRUE(semAdministrador.bTrocou);
  // The old host has to close before Reabrir runs. Assigning straight away would keep it open
  // during the attempts, and they would meet its exclusive mark.
  m_pHost.reset();
  m_pHost = Reabrir(m_pPinpad->CaminhoLink());
  EXPECT_THROW(HostCru segundoAoMesmoTempo(m_pPinpad->CaminhoLink()), std::runtime_error);
  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
  m_pHost.reset();
  m_pHost = Reabrir(m_pPinpad->CaminhoLink());
  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
}

TEST_F(Enlace, RespostaTardiaNaoChegaAoProximoHost) {
  // The answer is due after 100 ms and the next host opens after 300, so it falls in the gap
  // between them. The ACK is read first to be sure the command was taken before the port closes.
  m_pPinpad->DefinirAtraso("OPN", 100);
  m_pHost->Enviar(Quadro("OPN000"));
  EXPECT_EQ(m_pHost->Ler(1), kAck);
  m_pHost.reset();
  // Time is the point here: the answer goes out while nobody holds the port.
  plataforma::Dormir(300);
  m_pHost = Reabrir(m_pPinpad->CaminhoLink());
  EXPECT_EQ(m_pHost->LerAteSilencio(), "");
}

TEST(EnlaceLink, LinkExistenteETrocadoEPastaInexistenteFalha) {
  const auto pasta = PastaTemporaria("pinpad-link");
  const auto link = pasta / "COM2";
  std::filesystem::create_symlink("/dev/null", link);
  {
    // The inner scope ends the PIN pad's life before the check that its link is gone.
    PinpadVirtual pinpad({link.string(), "", false});
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), pinpad.Dispositivo());
    EXPECT_EQ(pinpad.CaminhoLink(), link.string());
  }
  // symlink_status looks at the link itself. Following it would report a leftover link with a dead
  // target as missing, and the check would pass for the wrong reason.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "the link goes with the PIN pad";

  EXPECT_THROW(PinpadVirtual({(pasta / "nao-existe" / "COM1").string(), "", false}), std::runtime_error);
  std::filesystem::create_directory(pasta / "COM3");
  EXPECT_THROW(PinpadVirtual({(pasta / "COM3").string(), "", false}), std::runtime_error)
      << "something that is not a link is never replaced";
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace testes
