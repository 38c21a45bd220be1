#include "model/table_classes/tt_value.h"

#include "base/log.h"
#include "base/random_generator.h"
#include "model/schema/game_schema_names.h"

void TTValue::SetRandom(int32_t min, int32_t max) {
    if (IsEmpty())
        return;
    if (max < min) {
        LogWarning("The random value '%s' (id: %d) has an empty range from %d to %d; it takes %d",
                   GetName(), GetId().objectId, min, max, min);
        SetInt(ValueInt, min, eWriteSet);
        return;
    }
    // In 64 bits: the full int range has more values than an int can count.
    int64_t count = static_cast<int64_t>(max) - min + 1;
    int64_t value = min + TRandomGenerator::Game().Next() % count;
    SetInt(ValueInt, static_cast<int32_t>(value), eWriteSet);
}
