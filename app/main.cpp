/*
 * Hands the command line to runVelmora and returns its result as the exit code.
 */
#include "program/velmora_application.h"

int main(int argc, char **argv)
{
    return velmora::runVelmora(argc, argv);
}
