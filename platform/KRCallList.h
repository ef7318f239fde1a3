#pragma once
// The parameter lists of the platform's call table (platform/KRPlatformCalls.h). A list is
// written once, as tagged names in parentheses: (Int(id), Bool(on), Text(key)), or () for none.
// Each use spells it out in a form of its own, a "mode" M: the macros KR_M_Int, KR_M_Bool,
// KR_M_Text (one parameter each) and KR_M_ (the empty list). KR_LIST(M, list) joins the
// parameters' forms with commas; KR_SEQ(M, list) puts them side by side, for forms that bring
// their own leading comma. Up to eight parameters.

#define KR_LIST(mode, list) KR_LIST_(mode, KR_UNPAREN_ list)
#define KR_SEQ(mode, list) KR_SEQ_(mode, KR_UNPAREN_ list)

// Modes every side uses: the C++ parameter, the bare name, the name after a comma.
#define KR_PARAM_Int(n) int n
#define KR_PARAM_Bool(n) bool n
#define KR_PARAM_Text(n) const std::string& n
#define KR_PARAM_
#define KR_ARG_Int(n) n
#define KR_ARG_Bool(n) n
#define KR_ARG_Text(n) n
#define KR_ARG_
#define KR_COMMA_ARG_Int(n) , n
#define KR_COMMA_ARG_Bool(n) , n
#define KR_COMMA_ARG_Text(n) , n
#define KR_COMMA_ARG_

// What a call into Java returns on the native side, by its kind. A request returns whether
// Java took it (its Java method is void; the answer comes later through an entry point).
#define KR_RESULT_Void void
#define KR_RESULT_Bool bool
#define KR_RESULT_Int int
#define KR_RESULT_Text std::string
#define KR_RESULT_Request bool

// ---- Machinery -----------------------------------------------------------------------------
#define KR_UNPAREN_(...) __VA_ARGS__
#define KR_CAT_(a, b) KR_CAT2_(a, b)
#define KR_CAT2_(a, b) a##b
#define KR_COUNT_(...) KR_COUNT2_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define KR_COUNT2_(_1, _2, _3, _4, _5, _6, _7, _8, n, ...) n
// A tag is pasted to the mode: KR_<mode>_ and Int(id) make KR_<mode>_Int(id).
#define KR_FORM_(m, p) KR_##m##_##p
#define KR_LIST_(m, ...) KR_CAT_(KR_LIST_, KR_COUNT_(__VA_ARGS__))(m, __VA_ARGS__)
#define KR_LIST_1(m, a) KR_FORM_(m, a)
#define KR_LIST_2(m, a, ...) KR_FORM_(m, a), KR_LIST_1(m, __VA_ARGS__)
#define KR_LIST_3(m, a, ...) KR_FORM_(m, a), KR_LIST_2(m, __VA_ARGS__)
#define KR_LIST_4(m, a, ...) KR_FORM_(m, a), KR_LIST_3(m, __VA_ARGS__)
#define KR_LIST_5(m, a, ...) KR_FORM_(m, a), KR_LIST_4(m, __VA_ARGS__)
#define KR_LIST_6(m, a, ...) KR_FORM_(m, a), KR_LIST_5(m, __VA_ARGS__)
#define KR_LIST_7(m, a, ...) KR_FORM_(m, a), KR_LIST_6(m, __VA_ARGS__)
#define KR_LIST_8(m, a, ...) KR_FORM_(m, a), KR_LIST_7(m, __VA_ARGS__)
#define KR_SEQ_(m, ...) KR_CAT_(KR_SEQ_, KR_COUNT_(__VA_ARGS__))(m, __VA_ARGS__)
#define KR_SEQ_1(m, a) KR_FORM_(m, a)
#define KR_SEQ_2(m, a, ...) KR_FORM_(m, a) KR_SEQ_1(m, __VA_ARGS__)
#define KR_SEQ_3(m, a, ...) KR_FORM_(m, a) KR_SEQ_2(m, __VA_ARGS__)
#define KR_SEQ_4(m, a, ...) KR_FORM_(m, a) KR_SEQ_3(m, __VA_ARGS__)
#define KR_SEQ_5(m, a, ...) KR_FORM_(m, a) KR_SEQ_4(m, __VA_ARGS__)
#define KR_SEQ_6(m, a, ...) KR_FORM_(m, a) KR_SEQ_5(m, __VA_ARGS__)
#define KR_SEQ_7(m, a, ...) KR_FORM_(m, a) KR_SEQ_6(m, __VA_ARGS__)
#define KR_SEQ_8(m, a, ...) KR_FORM_(m, a) KR_SEQ_7(m, __VA_ARGS__)
