#include <gtest/gtest.h>

#include "plataforma/relogio.h"

TEST(Relogio, DormirAvancaOTickPeloMenosOTempoPedido) {
  const std::uint32_t iAntes = plataforma::TickMs();
  plataforma::Dormir(20);
  // Unsigned difference: the 32-bit tick may wrap between the two readings.
  EXPECT_GE(static_cast<std::uint32_t>(plataforma::TickMs() - iAntes), 20u);
}

TEST(Relogio, IdentificadoresDoProcessoEDaThread) {
  EXPECT_NE(plataforma::IdProcesso(), 0u);
  EXPECT_EQ(plataforma::IdThread(), plataforma::IdProcesso()) << "the main thread's id is the process id";
}
