// quads_prefs_writer: the child of the preferences kill test. Reads FILE through rt::Prefs,
// then saves "SavedScene" one higher each time, with other keys, for ever; after each save
// it writes the saved number to standard output (4 bytes), so the test knows what was done.
//   quads_prefs_writer FILE
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "runtime/log.h"
#include "runtime/prefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quads_prefs_writer FILE\n");
        return 2;
    }
    rt::Log log;
    log.echo = true;
    rt::Prefs prefs(argv[1], &log);
    for (int32_t n = prefs.getInt("SavedScene", 0) + 1;; ++n) {
        prefs.setInt("Lives", n % 7);
        prefs.setInt("SavedScene", n);
        prefs.setInt("Collected" + std::to_string(n % 5), n);
        if (::write(STDOUT_FILENO, &n, sizeof n) != sizeof n) return 1;
    }
}
