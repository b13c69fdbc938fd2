#include "core/program_state.h"

int main() {
    Program::Initialize();
    return 0;
}
