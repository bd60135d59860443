#include "plataforma/chamada.h"

#include "plataforma/chamada_comum.h"

#if defined(__i386__)

// tef_chamar_com_pilha_salva(funcao, quantos, argumentos): pushes the arguments from the last to the
// first, calls, and then takes the stack pointer back from the frame, whatever the function left on the
// stack: a function of the standard convention has removed its arguments, one of the C convention has
// not, and either way the caller's stack is as it was.
extern "C" std::int32_t tef_chamar_com_pilha_salva(void* pFuncao, int iQuantos, const char* const* ppArgumentos);

__asm__(
    ".text\n"
    ".globl _tef_chamar_com_pilha_salva\n"
    "_tef_chamar_com_pilha_salva:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  movl 12(%ebp), %ecx\n"
    "  movl 16(%ebp), %esi\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  leal -4(%ebp), %esp\n"
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n");

namespace plataforma {

std::int32_t ChamarExportacao(void* pFuncao, std::initializer_list<const char*> vArgumentos) {
  if (vArgumentos.size() > 4) throw std::invalid_argument("ChamarExportacao: mais de 4 argumentos");
  return tef_chamar_com_pilha_salva(pFuncao, static_cast<int>(vArgumentos.size()), vArgumentos.begin());
}

}  // namespace plataforma

#else

namespace plataforma {

// 64-bit Windows has one calling convention.
std::int32_t ChamarExportacao(void* pFuncao, std::initializer_list<const char*> vArgumentos) {
  return ChamarNaConvencaoUnica(pFuncao, vArgumentos);
}

}  // namespace plataforma

#endif
