// A folder of this fuzzing process for the targets whose code reads or writes files: made once in memory
// (/dev/shm) where the system has it, else under its temporary folder, and removed with everything in it
// when the process ends normally. A file system on disk would make each input wait for the disk.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline const std::filesystem::path& PastaTemporaria() {
  static const std::filesystem::path pasta = [] {
    std::error_code erro;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", erro) && ::access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string sModelo = (base / "tef_fuzz_XXXXXX").string();
    if (!::mkdtemp(sModelo.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code erro;
      std::filesystem::remove_all(PastaTemporaria(), erro);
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
