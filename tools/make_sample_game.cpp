// make-sample-game DIR: writes the invented sample game into DIR, for the README's first
// run and for the end-to-end tests; files already there, maybe edited, are kept.
#include <exception>
#include <iostream>

#include "sample_game.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-sample-game DIR\n";
    return 2;
  }
  try {
    for (const auto& name : sample::writeMissingSampleFiles(argv[1])) {
      std::cout << "make-sample-game: wrote " << name << '\n';
    }
  } catch (const std::exception& e) {
    std::cerr << "make-sample-game: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
