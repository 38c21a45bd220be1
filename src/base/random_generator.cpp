/*
 * Holds the one shared generator, constructed on first use with state 1.
 */
#include "base/random_generator.h"

TRandomGenerator& TRandomGenerator::Game() {
    static TRandomGenerator generator;
    return generator;
}
