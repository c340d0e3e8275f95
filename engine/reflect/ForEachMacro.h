/*
 * Turns a macro argument list into one macro call per item, which is how ZEL_RECORD and ZEL_FIELDS
 * walk their fields. The preprocessor will not expand a macro inside its own expansion, so the
 * loop is a ladder of numbered macros: a rung handles one item and passes the rest to the rung
 * below. ZEL_FOR_EACH finds the rung that matches the item count through ZEL_FE_PICK and enters
 * the ladder there.
 */
#pragma once
// ZEL_FOR_EACH(m, ctx, a, b, c) expands to m(ctx, a) m(ctx, b) m(ctx, c); up to 64 items.
#define ZEL_EXPAND(x) x
// Bottom of the ladder, taking exactly one item. A rung entered with too many items ends here in a
// preprocessor error; one entered with too few ends with m called on an empty item.
#define ZEL_FE_1(m, c, x) m(c, x)
// x takes the first item and __VA_ARGS__ the others; m comes first, so items keep their written
// order. ZEL_EXPAND adds a scan for the traditional MSVC preprocessor, which otherwise passes
// __VA_ARGS__ on as one single argument.
#define ZEL_FE_2(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_1(m, c, __VA_ARGS__))
// Nothing is put between the calls, so m must bring its own separator, as ZEL_VISIT_RECORD_FIELD
// does with its semicolon.
#define ZEL_FE_3(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_2(m, c, __VA_ARGS__))
// Items are macro-expanded before they reach m, so if a field shares its name with an object-like
// macro, #f in m gives the replacement text and not the field name.
#define ZEL_FE_4(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_3(m, c, __VA_ARGS__))
#define ZEL_FE_5(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_4(m, c, __VA_ARGS__))
#define ZEL_FE_6(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_5(m, c, __VA_ARGS__))
#define ZEL_FE_7(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_6(m, c, __VA_ARGS__))
#define ZEL_FE_8(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_7(m, c, __VA_ARGS__))
#define ZEL_FE_9(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_8(m, c, __VA_ARGS__))
#define ZEL_FE_10(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_9(m, c, __VA_ARGS__))
#define ZEL_FE_11(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_10(m, c, __VA_ARGS__))
#define ZEL_FE_12(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_11(m, c, __VA_ARGS__))
#define ZEL_FE_13(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_12(m, c, __VA_ARGS__))
#define ZEL_FE_14(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_13(m, c, __VA_ARGS__))
#define ZEL_FE_15(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_14(m, c, __VA_ARGS__))
#define ZEL_FE_16(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_15(m, c, __VA_ARGS__))
#define ZEL_FE_17(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_16(m, c, __VA_ARGS__))
#define ZEL_FE_18(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_17(m, c, __VA_ARGS__))
#define ZEL_FE_19(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_18(m, c, __VA_ARGS__))
#define ZEL_FE_20(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_19(m, c, __VA_ARGS__))
#define ZEL_FE_21(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_20(m, c, __VA_ARGS__))
#define ZEL_FE_22(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_21(m, c, __VA_ARGS__))
#define ZEL_FE_23(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_22(m, c, __VA_ARGS__))
#define ZEL_FE_24(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_23(m, c, __VA_ARGS__))
#define ZEL_FE_25(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_24(m, c, __VA_ARGS__))
#define ZEL_FE_26(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_25(m, c, __VA_ARGS__))
#define ZEL_FE_27(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_26(m, c, __VA_ARGS__))
#define ZEL_FE_28(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_27(m, c, __VA_ARGS__))
#define ZEL_FE_29(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_28(m, c, __VA_ARGS__))
#define ZEL_FE_30(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_29(m, c, __VA_ARGS__))
#define ZEL_FE_31(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_30(m, c, __VA_ARGS__))
#define ZEL_FE_32(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_31(m, c, __VA_ARGS__))
#define ZEL_FE_33(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_32(m, c, __VA_ARGS__))
#define ZEL_FE_34(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_33(m, c, __VA_ARGS__))
#define ZEL_FE_35(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_34(m, c, __VA_ARGS__))
#define ZEL_FE_36(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_35(m, c, __VA_ARGS__))
#define ZEL_FE_37(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_36(m, c, __VA_ARGS__))
#define ZEL_FE_38(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_37(m, c, __VA_ARGS__))
#define ZEL_FE_39(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_38(m, c, __VA_ARGS__))
#define ZEL_FE_40(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_39(m, c, __VA_ARGS__))
#define ZEL_FE_41(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_40(m, c, __VA_ARGS__))
#define ZEL_FE_42(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_41(m, c, __VA_ARGS__))
#define ZEL_FE_43(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_42(m, c, __VA_ARGS__))
#define ZEL_FE_44(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_43(m, c, __VA_ARGS__))
#define ZEL_FE_45(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_44(m, c, __VA_ARGS__))
#define ZEL_FE_46(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_45(m, c, __VA_ARGS__))
#define ZEL_FE_47(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_46(m, c, __VA_ARGS__))
#define ZEL_FE_48(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_47(m, c, __VA_ARGS__))
#define ZEL_FE_49(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_48(m, c, __VA_ARGS__))
#define ZEL_FE_50(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_49(m, c, __VA_ARGS__))
#define ZEL_FE_51(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_50(m, c, __VA_ARGS__))
#define ZEL_FE_52(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_51(m, c, __VA_ARGS__))
#define ZEL_FE_53(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_52(m, c, __VA_ARGS__))
#define ZEL_FE_54(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_53(m, c, __VA_ARGS__))
#define ZEL_FE_55(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_54(m, c, __VA_ARGS__))
#define ZEL_FE_56(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_55(m, c, __VA_ARGS__))
#define ZEL_FE_57(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_56(m, c, __VA_ARGS__))
#define ZEL_FE_58(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_57(m, c, __VA_ARGS__))
#define ZEL_FE_59(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_58(m, c, __VA_ARGS__))
#define ZEL_FE_60(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_59(m, c, __VA_ARGS__))
#define ZEL_FE_61(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_60(m, c, __VA_ARGS__))
#define ZEL_FE_62(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_61(m, c, __VA_ARGS__))
#define ZEL_FE_63(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_62(m, c, __VA_ARGS__))
// Raising the limit takes three matching changes: a ZEL_FE_65 here, a _65 parameter before NAME in
// ZEL_FE_PICK, and ZEL_FE_65 at the head of the list in ZEL_FOR_EACH.
#define ZEL_FE_64(m, c, x, ...) m(c, x) ZEL_EXPAND(ZEL_FE_63(m, c, __VA_ARGS__))
// Yields its 65th argument and drops what follows. The numbered parameters only skip places, so
// there must be as many of them as rungs, or a neighbouring rung is picked.
#define ZEL_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, \
                    _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32,  \
                    _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47,  \
                    _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62,  \
                    _63, _64, NAME, ...)                                                        \
  NAME
// The items push the rung names to the right, so the name in place 65 carries the item count. With
// three items, ZEL_FE_64 sits in place 4 and ZEL_FE_3 in place 65, which is then called with m, c
// and the items. The names must therefore descend without gaps. An empty list still counts as one
// empty item, and an item with a comma outside parentheses counts as two.
#define ZEL_FOR_EACH(m, c, ...)                                                                 \
  ZEL_EXPAND(ZEL_FE_PICK(                                                                       \
      __VA_ARGS__, ZEL_FE_64, ZEL_FE_63, ZEL_FE_62, ZEL_FE_61, ZEL_FE_60, ZEL_FE_59, ZEL_FE_58, \
      ZEL_FE_57, ZEL_FE_56, ZEL_FE_55, ZEL_FE_54, ZEL_FE_53, ZEL_FE_52, ZEL_FE_51, ZEL_FE_50,   \
      ZEL_FE_49, ZEL_FE_48, ZEL_FE_47, ZEL_FE_46, ZEL_FE_45, ZEL_FE_44, ZEL_FE_43, ZEL_FE_42,   \
      ZEL_FE_41, ZEL_FE_40, ZEL_FE_39, ZEL_FE_38, ZEL_FE_37, ZEL_FE_36, ZEL_FE_35, ZEL_FE_34,   \
      ZEL_FE_33, ZEL_FE_32, ZEL_FE_31, ZEL_FE_30, ZEL_FE_29, ZEL_FE_28, ZEL_FE_27, ZEL_FE_26,   \
      ZEL_FE_25, ZEL_FE_24, ZEL_FE_23, ZEL_FE_22, ZEL_FE_21, ZEL_FE_20, ZEL_FE_19, ZEL_FE_18,   \
      ZEL_FE_17, ZEL_FE_16, ZEL_FE_15, ZEL_FE_14, ZEL_FE_13, ZEL_FE_12, ZEL_FE_11, ZEL_FE_10,   \
      ZEL_FE_9, ZEL_FE_8, ZEL_FE_7, ZEL_FE_6, ZEL_FE_5, ZEL_FE_4, ZEL_FE_3, ZEL_FE_2,           \
      ZEL_FE_1)(m, c, __VA_ARGS__))
