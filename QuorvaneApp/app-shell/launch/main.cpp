/*
 * Hands the process's arguments to `runApplication` and exits with its result.
 */
#include "app-shell/launch/run-application.h"

int main(int argc, char *argv[])
{
    return quorvane::runApplication(argc, argv);
}
