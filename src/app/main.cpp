#include <cstdio>

int main(int argc, char** argv) {
  std::printf("plimtor\n");
  return 0;
}
