// The Windows Media Player and RealAudio controls, created by their class identifiers and
// called through their default interfaces: properties by dispatch identifier, methods by their
// slot in the interface's method table. A control that is not registered is not created.
#include <string>

#include "platform/audio/players.h"
#include "platform/os/win32/windows_api.h"
// After windows.h, whose types it needs.
#include <oleauto.h>

namespace audio {

namespace {

// {22D6F312-B0F6-11D0-94AB-0080C74C7E95}
constexpr CLSID MediaPlayerClass = {
    0x22D6F312, 0xB0F6, 0x11D0, {0x94, 0xAB, 0x00, 0x80, 0xC7, 0x4C, 0x7E, 0x95}};
// {20D4F5E0-5475-11D2-9774-0000F80855E6}
constexpr IID MediaPlayer2Interface = {
    0x20D4F5E0, 0x5475, 0x11D2, {0x97, 0x74, 0x00, 0x00, 0xF8, 0x08, 0x55, 0xE6}};
// {CFCDAA03-8BE4-11CF-B84B-0020AFBBCCFA}
constexpr CLSID RealAudioClass = {
    0xCFCDAA03, 0x8BE4, 0x11CF, {0xB8, 0x4B, 0x00, 0x20, 0xAF, 0xBB, 0xCC, 0xFA}};
// {CFCDAA01-8BE4-11CF-B84B-0020AFBBCCFA}
constexpr IID RealAudioInterface = {
    0xCFCDAA01, 0x8BE4, 0x11CF, {0xB8, 0x4B, 0x00, 0x20, 0xAF, 0xBB, 0xCC, 0xFA}};

// These numbers belong to the interface identifiers above and change with them. Dispatch
// identifiers go through Invoke, which can refuse one; a slot indexes the method table directly,
// so a wrong slot calls whatever function stands there.
constexpr DISPID ShowControlsId = 23;
constexpr DISPID DurationId = 1003;
constexpr DISPID CurrentPositionId = 1027;
constexpr DISPID Property1061Id = 1061;
constexpr DISPID Property1068Id = 1068;
constexpr DISPID SourceId = 102;
constexpr DISPID AutoGotoUrlId = 107;
constexpr int OpenSlot = 175;
constexpr int DoPlaySlot = 66;
constexpr int PositionSlot = 68;
constexpr int PlayStateSlot = 69;
constexpr int LengthSlot = 70;

// Throws on failure codes only: S_FALSE and other success codes pass. Whatever a caller owns by
// hand must be freed before the call or in a catch.
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw PlayerError(what);
}

// The first conversion only measures, the second fills the string. The explicit byte count keeps a
// terminator out of the length, and empty text gives length 0 and an empty result.
std::wstring Wide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// A control's default interface, held for the life of the object.
class Control {
 public:
  Control(const CLSID& classId, const IID& interfaceId) {
    // Already initialised on the window thread by the application; harmless when repeated.
    const HRESULT initialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, the answer when COM is already initialised in this mode, counts as success and
    // needs its own CoUninitialize. A failed call must not be balanced, so the flag stays false.
    comInitialized_ = SUCCEEDED(initialized);
    IUnknown* unknown = nullptr;
    HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                      IID_IUnknown, reinterpret_cast<void**>(&unknown));
    if (SUCCEEDED(result)) {
      result = unknown->QueryInterface(interfaceId, reinterpret_cast<void**>(&dispatch_));
      // The interface from QueryInterface holds its own reference, so this one is dropped whether
      // or not the query succeeded.
      unknown->Release();
    }
    if (FAILED(result) || dispatch_ == nullptr) {
      // The destructor does not run for an object whose constructor throws, so the COM
      // initialisation is given back here.
      Release();
      throw PlayerError("the control is not available");
    }
  }
  ~Control() { Release(); }
  // A copy would release the same interface and balance the same initialisation a second time.
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  void Put(DISPID id, VARIANT value) {
    // A property put must pass the new value as an argument named DISPID_PROPERTYPUT; hence one
    // argument and one name. The variant stays the caller's to clear.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&value, &named, 1, 1};
    Check(dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters,
                            nullptr, nullptr, nullptr),
          "a property cannot be set");
  }
  void PutBool(DISPID id, bool value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BOOL;
    // Automation's true is -1, all bits set, not the 1 of a C++ bool.
    variant.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    Put(id, variant);
  }
  void PutString(DISPID id, const std::string& value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    // The BSTR is owned here, and Put may throw, so VariantClear frees it on both paths.
    variant.bstrVal = SysAllocString(Wide(value).c_str());
    try {
      Put(id, variant);
    } catch (...) {
      VariantClear(&variant);
      throw;
    }
    VariantClear(&variant);
  }
  // The property as the given type.
  VARIANT Get(DISPID id, VARTYPE type) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    Check(dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                            nullptr, nullptr),
          "a property cannot be read");
    // Converts in place, so a control that answers with another numeric type still fills the field
    // the caller reads. With VT_R8 and VT_I4, the types asked for here, the result owns nothing
    // and needs no VariantClear.
    const HRESULT changed = VariantChangeType(&result, &result, 0, type);
    if (FAILED(changed)) {
      VariantClear(&result);
      throw PlayerError("a property has an unexpected type");
    }
    return result;
  }
  // The method at slot of the interface's table, counted from 0 with IUnknown's and
  // IDispatch's seven methods.
  template <typename Fn>
  Fn Slot(int slot) const {
    // A COM object begins with the pointer to its method table. Slots 0 to 6 are the inherited
    // methods, so slot 7 is the interface's first own method and slot 66 its sixtieth. Fn must
    // match the method's signature and calling convention exactly, as the cast checks neither.
    void** table = *reinterpret_cast<void***>(dispatch_);
    return reinterpret_cast<Fn>(table[slot]);
  }
  IDispatch* Interface() const { return dispatch_; }

 private:
  // The interface goes before CoUninitialize, which may unload the control's library. Clearing
  // both members makes a second call do nothing.
  void Release() {
    if (dispatch_ != nullptr) dispatch_->Release();
    dispatch_ = nullptr;
    if (comInitialized_) CoUninitialize();
    comInitialized_ = false;
  }

  IDispatch* dispatch_ = nullptr;
  bool comInitialized_ = false;
};

class WindowsMediaPlayer : public TMediaPlayer2 {
 public:
  WindowsMediaPlayer() : control_(MediaPlayerClass, MediaPlayer2Interface) {}

  void SetShowControls(bool show) override { control_.PutBool(ShowControlsId, show); }
  void Open(const std::string& url) override {
    using OpenMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*, BSTR);
    BSTR address = SysAllocString(Wide(url).c_str());
    const HRESULT result = control_.Slot<OpenMethod>(OpenSlot)(control_.Interface(), address);
    // Freed before Check, which would otherwise leave the string behind when it throws.
    SysFreeString(address);
    Check(result, "the address cannot be opened");
  }
  double Duration() override { return control_.Get(DurationId, VT_R8).dblVal; }
  double CurrentPosition() override { return control_.Get(CurrentPositionId, VT_R8).dblVal; }
  std::int32_t Property1068() override { return control_.Get(Property1068Id, VT_I4).lVal; }
  std::int32_t Property1061() override { return control_.Get(Property1061Id, VT_I4).lVal; }

 private:
  Control control_;
};

class RealAudio : public TRealAudio {
 public:
  RealAudio() : control_(RealAudioClass, RealAudioInterface) {}

  void SetAutoGotoURL(bool value) override { control_.PutBool(AutoGotoUrlId, value); }
  void SetSource(const std::string& url) override { control_.PutString(SourceId, url); }
  void DoPlay() override {
    using PlayMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*);
    Check(control_.Slot<PlayMethod>(DoPlaySlot)(control_.Interface()), "cannot play");
  }
  std::int32_t GetPosition() override { return Query(PositionSlot); }
  std::int32_t GetPlayState() override { return Query(PlayStateSlot); }
  std::int32_t GetLength() override { return Query(LengthSlot); }

 private:
  // Position, state and length share one signature: the value comes back through a pointer and the
  // HRESULT tells only whether the call worked, so a failure throws instead of reading as 0.
  std::int32_t Query(int slot) {
    using QueryMethod = HRESULT(STDMETHODCALLTYPE*)(IDispatch*, LONG*);
    LONG value = 0;
    Check(control_.Slot<QueryMethod>(slot)(control_.Interface(), &value), "the control failed");
    return value;
  }
  Control control_;
};

}  // namespace

// Only PlayerError, which Control throws when the class or its interface cannot be had, becomes an
// empty pointer; other exceptions reach the caller, who must test the pointer before use.
std::unique_ptr<TMediaPlayer2> CreateMediaPlayer2() {
  try {
    return std::make_unique<WindowsMediaPlayer>();
  } catch (const PlayerError&) {
    return nullptr;
  }
}

std::unique_ptr<TRealAudio> CreateRealAudio() {
  try {
    return std::make_unique<RealAudio>();
  } catch (const PlayerError&) {
    return nullptr;
  }
}

}  // namespace audio
