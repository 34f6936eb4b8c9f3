// The window's fields: every front end's TForm1 has one public field a
// control, named as the control (Edit1 ... Label11), holding the toolkit's
// object for it. The table pairs each control with its field once, by name,
// for every toolkit: a field's type is the toolkit's (an HWND, a QLineEdit*),
// so the table is a template on the window class.
#pragma once

#include <cstddef>
#include <tuple>

#include "ui/form/form.h"

namespace quelvan::form {

// A control and the member of Form that holds it.
template <class Form, class Member>
struct Field {
  ControlId id;
  Member Form::*member;
};
template <class Form, class Member>
Field(ControlId, Member Form::*) -> Field<Form, Member>;

template <class Form>
constexpr auto Fields() {
  using enum ControlId;
  return std::tuple{
      Field{Edit1, &Form::Edit1},     Field{Edit2, &Form::Edit2},
      Field{Edit3, &Form::Edit3},     Field{Edit4, &Form::Edit4},
      Field{Label1, &Form::Label1},   Field{Label2, &Form::Label2},
      Field{Label3, &Form::Label3},   Field{Label4, &Form::Label4},
      Field{Button1, &Form::Button1}, Field{Button2, &Form::Button2},
      Field{Panel1, &Form::Panel1},   Field{Label5, &Form::Label5},
      Field{Label6, &Form::Label6},   Field{Label7, &Form::Label7},
      Field{Label8, &Form::Label8},   Field{Label9, &Form::Label9},
      Field{Label10, &Form::Label10}, Field{Button3, &Form::Button3},
      Field{Label11, &Form::Label11},
  };
}

// Whether the table names every control exactly once.
template <class Form>
constexpr bool EachControlOnce() {
  return std::apply(
      [](const auto&... field) {
        constexpr std::size_t count = sizeof...(field);
        bool once = count == kControlCount;
        for (std::size_t i = 0; i < kControlCount; ++i)
          once = once && ((Index(field.id) == i ? 1 : 0) + ... + 0) == 1;
        return once;
      },
      Fields<Form>());
}

// Calls set(id, field) for each control's field of `form`: the toolkit
// stores its object for the control in the field, of the field's own type.
template <class Form, class Set>
void SetFields(Form& form, Set set) {
  static_assert(EachControlOnce<Form>());
  std::apply([&](const auto&... field) { (set(field.id, form.*field.member), ...); }, Fields<Form>());
}

}  // namespace quelvan::form
