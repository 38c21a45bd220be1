/*
 * Names the value types and does the parts of TCommandValue that need more than a one-line setter
 * or getter. The type code and the variant's payload change together, through Store and Reset.
 * PushToLua relies on that: it switches on the code and fetches most payloads with std::get, which
 * throws on a mismatch.
 */
#include "script/commands/command_value.h"

#include "script/conversion/lua_values.h"
#include "script/object_types/object_lists.h"
#include "script/object_types/object_userdata.h"

namespace {

// Indexed by TCommandValueType, so the order must follow the enum: entry 0 is none, entry 8
// qvgobject, entry 16 variant.
constexpr const char* kTypeNames[] = {
    "none",     "bool",      "int",       "float",     "point",      "rect",
    "string",   "sprite",    "qvgobject", "intlist",   "floatlist",  "pointlist",
    "rectlist", "stringlist", "spritelist", "qvgobjectlist", "variant",
};

}  // namespace

const char* CommandValueTypeName(int type) {
    if (type < eArgNone || type > eArgVariant) return kTypeNames[eArgNone];
    return kTypeNames[type];
}

void TCommandValue::Reset() {
    m_payload = std::monostate{};
    m_type = eArgNone;
}

void TCommandValue::SetObjectList(const TQuorvellanObjectList& value) {
    // Copied before Store runs, because its Reset could free the very list passed in. Copies of
    // this value then share the one const list.
    auto copy = std::make_shared<TQuorvellanObjectList>();
    copy->Assign(value);
    Store(eArgObjectList, std::shared_ptr<const TQuorvellanObjectList>(std::move(copy)));
}

// The pointer is borrowed: it dangles once the last value sharing the list is reset, overwritten
// or destroyed.
const TQuorvellanObjectList* TCommandValue::GetObjectList() const {
    const auto* list = std::get_if<std::shared_ptr<const TQuorvellanObjectList>>(&m_payload);
    return (m_type == eArgObjectList && list) ? list->get() : nullptr;
}

void TCommandValue::PushToLua(lua_State* L) const {
    switch (m_type) {
        case eArgBool: lua_pushboolean(L, GetBool()); break;
        case eArgInt: lua_pushinteger(L, GetInt()); break;
        case eArgFloat: lua_pushnumber(L, GetFloat()); break;
        case eArgPoint: PointToLua(L, GetPoint()); break;
        case eArgRect: RectToLua(L, GetRect()); break;
        case eArgString: {
            // Taken by reference, since GetString would copy; the explicit length keeps zero bytes
            // inside the text.
            const std::string& text = std::get<std::string>(m_payload);
            lua_pushlstring(L, text.data(), text.size());
            break;
        }
        case eArgSprite: SpriteToLua(L, std::get<TSprite>(m_payload)); break;
        case eArgObject: PushObjectUserdata(L, std::get<TQuorvellanObject>(m_payload)); break;
        case eArgIntList: IntListToLua(L, std::get<std::vector<int32_t>>(m_payload)); break;
        case eArgFloatList: FloatListToLua(L, std::get<TFloats>(m_payload).values); break;
        case eArgPointList: PointListToLua(L, std::get<std::vector<TPoint>>(m_payload)); break;
        case eArgRectList: RectListToLua(L, std::get<std::vector<TRect>>(m_payload)); break;
        case eArgStringList:
            StringListToLua(L, std::get<std::vector<std::string>>(m_payload));
            break;
        case eArgSpriteList: SpriteListToLua(L, std::get<std::vector<TSprite>>(m_payload)); break;
        case eArgObjectList: PushObjectListToLua(L, *GetObjectList()); break;
        default: break;
    }
}
