/*
 * Adds a description to a standard control's accessibility object by putting a window procedure in
 * front of the control's own. SetAccessibleDescription keeps the old procedure and the text in a
 * heap record under a window property. DescribedProcedure looks that record up on each message,
 * answers WM_GETOBJECT for the client object through ClientObject and passes the rest on.
 * ClientObject wraps the system's object in a DescribedAccessible with its own copy of the text,
 * so an object still held by a client can outlive the record, which goes at WM_NCDESTROY.
 */
#include "ui/win32/accessible_description.h"

#include <oleacc.h>

#include <new>
#include <utility>

namespace quelvan::ui {
namespace {

// The standard object with a description of the control itself; every other
// call goes to the standard object. Lives as long as a client holds it; all
// calls come on the window's thread.
class DescribedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `standard` without an AddRef. If copying the text throws,
  // the destructor does not run and the reference is still the caller's to release.
  DescribedAccessible(IAccessible* standard, const std::wstring& description)
      : standard_(standard), description_(description) {}
  DescribedAccessible(const DescribedAccessible&) = delete;
  DescribedAccessible& operator=(const DescribedAccessible&) = delete;

  // Interfaces beyond IAccessible (IEnumVARIANT, IOleWindow) are the
  // standard object's.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return standard_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local, because the member is gone after `delete this`.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    // Only the control itself (VT_I4 with CHILDID_SELF, which is 0) gets the added text; child
    // elements keep the standard answer.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
      return standard_->get_accDescription(child, out);
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(description_.data(), static_cast<UINT>(description_.size()));
    // The client frees the string. An empty description still allocates an empty BSTR and returns
    // S_OK; null means that memory ran out.
    return *out ? S_OK : E_OUTOFMEMORY;
  }

// Defines an override that hands its arguments unchanged to the standard object. Both lists come
// in parentheses, so that their commas do not split the macro's arguments.
#define QUELVAN_FORWARD(method, parameters, arguments) \
  HRESULT STDMETHODCALLTYPE method parameters override { return standard_->method arguments; }
  QUELVAN_FORWARD(GetTypeInfoCount, (UINT* count), (count))
  QUELVAN_FORWARD(GetTypeInfo, (UINT index, LCID locale, ITypeInfo** info), (index, locale, info))
  QUELVAN_FORWARD(GetIDsOfNames,
                  (REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids),
                  (iid, names, count, locale, ids))
  QUELVAN_FORWARD(Invoke,
                  (DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* bad_argument),
                  (id, iid, locale, flags, params, result, exception, bad_argument))
  QUELVAN_FORWARD(get_accParent, (IDispatch** out), (out))
  QUELVAN_FORWARD(get_accChildCount, (long* out), (out))
  QUELVAN_FORWARD(get_accChild, (VARIANT child, IDispatch** out), (child, out))
  QUELVAN_FORWARD(get_accName, (VARIANT child, BSTR* out), (child, out))
  QUELVAN_FORWARD(get_accValue, (VARIANT child, BSTR* out), (child, out))
  QUELVAN_FORWARD(get_accRole, (VARIANT child, VARIANT* out), (child, out))
  QUELVAN_FORWARD(get_accState, (VARIANT child, VARIANT* out), (child, out))
  QUELVAN_FORWARD(get_accHelp, (VARIANT child, BSTR* out), (child, out))
  QUELVAN_FORWARD(get_accHelpTopic, (BSTR* file, VARIANT child, long* topic),
                  (file, child, topic))
  QUELVAN_FORWARD(get_accKeyboardShortcut, (VARIANT child, BSTR* out), (child, out))
  QUELVAN_FORWARD(get_accFocus, (VARIANT* out), (out))
  QUELVAN_FORWARD(get_accSelection, (VARIANT* out), (out))
  QUELVAN_FORWARD(get_accDefaultAction, (VARIANT child, BSTR* out), (child, out))
  QUELVAN_FORWARD(accSelect, (long flags, VARIANT child), (flags, child))
  QUELVAN_FORWARD(accLocation,
                  (long* left, long* top, long* width, long* height, VARIANT child),
                  (left, top, width, height, child))
  QUELVAN_FORWARD(accNavigate, (long direction, VARIANT start, VARIANT* out),
                  (direction, start, out))
  QUELVAN_FORWARD(accHitTest, (long x, long y, VARIANT* out), (x, y, out))
  QUELVAN_FORWARD(accDoDefaultAction, (VARIANT child), (child))
  QUELVAN_FORWARD(put_accName, (VARIANT child, BSTR name), (child, name))
  QUELVAN_FORWARD(put_accValue, (VARIANT child, BSTR value), (child, value))
#undef QUELVAN_FORWARD

 private:
  // Private, so that the object can be destroyed through Release only.
  ~DescribedAccessible() { standard_->Release(); }

  IAccessible* standard_;  // one reference, owned
  std::wstring description_;
  // Starts at the creator's reference, which ClientObject gives back.
  ULONG references_ = 1;
};

// What the subclassed control keeps: its own procedure and its description,
// under a window property, from the subclassing to WM_NCDESTROY.
struct Described {
  // Null until the new procedure is installed, since the record must be in the property before
  // that.
  WNDPROC procedure;
  std::wstring description;
};
constexpr wchar_t kProperty[] = L"Quelvan.AccessibleDescription";

// Returns the answer to WM_GETOBJECT, or 0 when no object could be made; the caller then lets the
// control's own procedure answer.
LRESULT ClientObject(HWND control, WPARAM w, const std::wstring& description) {
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard))) ||
      !standard)
    return 0;
  DescribedAccessible* described;
  try {
    described = new DescribedAccessible(standard, description);
  } catch (const std::bad_alloc&) {
    // Nothing has taken over the reference when the allocation or the constructor throws.
    standard->Release();
    return 0;  // the standard object instead
  }
  const LRESULT result = LresultFromObject(IID_IAccessible, w, described);
  described->Release();  // the result holds its own reference
  // Only a positive result stands for an object; an error code becomes 0, so that it is not sent
  // to the client as an answer.
  return result > 0 ? result : 0;
}

LRESULT CALLBACK DescribedProcedure(HWND control, UINT message, WPARAM w, LPARAM l) {
  auto* described = static_cast<Described*>(GetPropW(control, kProperty));
  if (!described) return DefWindowProcW(control, message, w, l);
  // Copied out, because the record is deleted below before the last call needs the procedure.
  const WNDPROC procedure = described->procedure;
  // Compares the low 32 bits only: OBJID_CLIENT is -4, or 0xFFFFFFFC, and must match whether or
  // not `l` carries the sign into its upper half.
  if (message == WM_GETOBJECT && static_cast<DWORD>(l) == static_cast<DWORD>(OBJID_CLIENT)) {
    if (const LRESULT object = ClientObject(control, w, described->description)) return object;
  } else if (message == WM_NCDESTROY) {
    // A procedure installed in front later, such as the text boxes' in unit1.cpp, has already
    // taken itself out when the message arrives here, so this puts back the one found at
    // subclassing. The message still goes on to it below.
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    RemovePropW(control, kProperty);
    delete described;
  }
  return CallWindowProcW(procedure, control, message, w, l);
}

}  // namespace

bool SetAccessibleDescription(HWND control, std::wstring description) {
  // The property also marks a control as described: a second call fails and leaves the first text
  // in place.
  if (GetPropW(control, kProperty)) return false;
  auto* described = new Described{nullptr, std::move(description)};
  // The property comes before the procedure: a message reaching DescribedProcedure without a
  // record would go to DefWindowProcW and bypass the control's class.
  if (!SetPropW(control, kProperty, described)) {
    delete described;
    return false;
  }
  described->procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DescribedProcedure)));
  if (!described->procedure) {
    RemovePropW(control, kProperty);
    delete described;
    return false;
  }
  return true;
}

}  // namespace quelvan::ui
