// A folder of this fuzzing process for the targets whose code reads or writes files: made once in memory
// (/dev/shm) where the system has it, else under its temporary folder; a file system on disk would make
// each input wait for the disk.
//
// libFuzzer ends a run with _Exit (time up, crash, timeout), which skips the handlers of atexit, so the
// folder's name carries the process number, and each new process first removes the folders of processes
// that no longer exist. A normal exit removes its own folder too.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr std::string_view kPrefixoPasta = "tef_fuzz_";

// Removes "tef_fuzz_<pid>_..." folders in base whose process is gone.
inline void RemovePastasAbandonadas(const std::filesystem::path& base) {
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(base, erro)) {
    const std::string sNome = entrada.path().filename().string();
    if (!sNome.starts_with(kPrefixoPasta)) continue;
    const std::string_view sResto = std::string_view(sNome).substr(kPrefixoPasta.size());
    long iPid = 0;
    const auto [pFim, eErro] = std::from_chars(sResto.data(), sResto.data() + sResto.size(), iPid);
    if (eErro != std::errc{} || pFim == sResto.data() || *pFim != '_' || iPid <= 0) continue;
    if (::kill(static_cast<pid_t>(iPid), 0) == 0 || errno != ESRCH) continue;
    std::error_code erroRemocao;
    std::filesystem::remove_all(entrada.path(), erroRemocao);
  }
}

inline const std::filesystem::path& PastaTemporaria() {
  static const std::filesystem::path pasta = [] {
    std::error_code erro;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", erro) && ::access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    RemovePastasAbandonadas(base);
    std::string sModelo =
        (base / (std::string(kPrefixoPasta) + std::to_string(::getpid()) + "_XXXXXX")).string();
    if (!::mkdtemp(sModelo.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code erroRemocao;
      std::filesystem::remove_all(PastaTemporaria(), erroRemocao);
    });
    return std::filesystem::path(sModelo);
  }();
  return pasta;
}

// Replaces the file with exactly these bytes.
inline void GravaArquivo(const std::filesystem::path& caminho, std::string_view sBytes) {
  std::ofstream arquivo(caminho, std::ios::binary | std::ios::trunc);
  arquivo.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
  if (!arquivo.flush()) {
    std::fprintf(stderr, "cannot write %s\n", caminho.c_str());
    std::abort();
  }
}

}  // namespace fuzz
