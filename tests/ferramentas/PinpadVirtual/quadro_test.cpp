// Check value and frame of the link against the values a device of this family is known to produce.
#include <gtest/gtest.h>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "host_cru.h"

namespace {

TEST(Quadro, CrcDaSequenciaDeReferencia) {
  EXPECT_EQ(pinpadvirtual::Crc16("123456789"), 0x31C3);
  EXPECT_EQ(pinpadvirtual::Crc16(""), 0x0000);
}

TEST(Quadro, OpnEnquadradoByteAByte) {
  const std::string sEsperado("\x16\x4F\x50\x4E\x30\x30\x30\x17\x77\x5E", 10);
  EXPECT_EQ(pinpadvirtual::Enquadrar("OPN000"), sEsperado);
  // The tests' own framing, used to talk to the PIN pad, must agree with the known bytes too.
  EXPECT_EQ(testes::Quadro("OPN000"), sEsperado);
}

}  // namespace
