#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <lua.hpp>

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/sprite.h"

// The argument and result types of script commands; the names appear in messages.
enum TCommandValueType : int {
    eArgNone = 0,
    eArgBool = 1,
    eArgInt = 2,
    eArgFloat = 3,
    eArgPoint = 4,
    eArgRect = 5,
    eArgString = 6,
    eArgSprite = 7,
    eArgObject = 8,
    eArgIntList = 9,
    eArgFloatList = 10,
    eArgPointList = 11,
    eArgRectList = 12,
    eArgStringList = 13,
    eArgSpriteList = 14,
    eArgObjectList = 15,
    // In a definition only: any Lua value, typed by its shape.
    eArgVariant = 16,
};

// "none", "bool", ... "variant"; "none" for an unknown code.
const char* CommandValueTypeName(int type);

// One typed value of a command: an argument bound from Lua, or the result given back.
class TCommandValue {
public:
    int GetType() const { return m_type; }
    bool HasType() const { return m_type != eArgNone; }
    void Reset();

    void SetBool(bool value) { Store(eArgBool, value); }
    void SetInt(int32_t value) { Store(eArgInt, value); }
    void SetFloat(double value) { Store(eArgFloat, value); }
    void SetPoint(const TPoint& value) { Store(eArgPoint, value); }
    void SetRect(const TRect& value) { Store(eArgRect, value); }
    void SetString(const std::string& value) { Store(eArgString, value); }
    void SetSprite(const TSprite& value) { Store(eArgSprite, value); }
    void SetObject(const TQuorvellanObject& value) { Store(eArgObject, value); }
    void SetIntList(const std::vector<int32_t>& value) { Store(eArgIntList, value); }
    void SetFloatList(const std::vector<float>& value) { Store(eArgFloatList, TFloats{value}); }
    void SetPointList(const std::vector<TPoint>& value) { Store(eArgPointList, value); }
    void SetRectList(const std::vector<TRect>& value) { Store(eArgRectList, value); }
    void SetStringList(const std::vector<std::string>& value) { Store(eArgStringList, value); }
    void SetSpriteList(const std::vector<TSprite>& value) { Store(eArgSpriteList, value); }
    void SetObjectList(const TQuorvellanObjectList& value);

    // The payload of the matching type, else the default: false, 0, 0.0, (-1, -1), an empty
    // rectangle, text, sprite, object or list.
    bool GetBool() const { return Get<bool>(eArgBool, false); }
    int32_t GetInt() const { return Get<int32_t>(eArgInt, 0); }
    double GetFloat() const { return Get<double>(eArgFloat, 0.0); }
    TPoint GetPoint() const { return Get<TPoint>(eArgPoint, TPoint{-1, -1}); }
    TRect GetRect() const { return Get<TRect>(eArgRect, TRect{}); }
    std::string GetString() const { return Get<std::string>(eArgString, {}); }
    TSprite GetSprite() const { return Get<TSprite>(eArgSprite, {}); }
    TQuorvellanObject GetObject() const { return Get<TQuorvellanObject>(eArgObject, {}); }
    std::vector<int32_t> GetIntList() const { return Get<std::vector<int32_t>>(eArgIntList, {}); }
    std::vector<float> GetFloatList() const { return Get<TFloats>(eArgFloatList, {}).values; }
    std::vector<TPoint> GetPointList() const {
        return Get<std::vector<TPoint>>(eArgPointList, {});
    }
    std::vector<TRect> GetRectList() const { return Get<std::vector<TRect>>(eArgRectList, {}); }
    std::vector<std::string> GetStringList() const {
        return Get<std::vector<std::string>>(eArgStringList, {});
    }
    std::vector<TSprite> GetSpriteList() const {
        return Get<std::vector<TSprite>>(eArgSpriteList, {});
    }
    // The list, or null when the value is no object list.
    const TQuorvellanObjectList* GetObjectList() const;

    // Pushes the value in the table forms of scripts; none and variant push nothing.
    void PushToLua(lua_State* L) const;

private:
    // Float lists are kept apart from the other vectors by their own type.
    struct TFloats {
        std::vector<float> values;
    };
    using TPayload =
        std::variant<std::monostate, bool, int32_t, double, TPoint, TRect, std::string, TSprite,
                     TQuorvellanObject, std::vector<int32_t>, TFloats, std::vector<TPoint>,
                     std::vector<TRect>, std::vector<std::string>, std::vector<TSprite>,
                     std::shared_ptr<const TQuorvellanObjectList>>;

    template <typename T>
    void Store(int type, T value) {
        Reset();
        m_payload.template emplace<T>(std::move(value));
        m_type = type;
    }

    template <typename T>
    T Get(int type, T fallback) const {
        const T* value = std::get_if<T>(&m_payload);
        return (m_type == type && value) ? *value : fallback;
    }

    int m_type = eArgNone;
    TPayload m_payload;
};
