// Stands in for a program the game hands something to (the mail client, the browser) in
// tests: writes each argument it was given, each followed by a zero byte, to the file
// GW_TEST_STANDIN_LOG names, and exits with the status GW_TEST_STANDIN_EXIT gives (0
// without it).
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* log = std::getenv("GW_TEST_STANDIN_LOG");
  if (log && *log) {
    std::FILE* f = std::fopen(log, "wb");
    if (!f) return 90;
    for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fclose(f);
  }
  const char* code = std::getenv("GW_TEST_STANDIN_EXIT");
  return code ? std::atoi(code) : 0;
}
