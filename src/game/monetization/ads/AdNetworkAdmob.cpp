/*
 * Runs the AdMob side of the ads from the consent question to the reload after an ad closes.
 * ShowConsentAndInitialize leads, directly or through the country lookup and consent form, to
 * Initialize, whose callback sets isInitialized and requests the first ads. A request picks its
 * unit through UnitFor, notes it for revenue reports, replaces the previous ad and wires callbacks
 * that pass through OnMain. A failed load usually moves on to another unit of the list, while a
 * closed full-screen ad starts again at the first. The shown state of banners is mirrored in
 * static flags of AdsManager.
 */
#include "game/monetization/ads/AdNetworkAdmob.h"

#include <array>
#include <random>

#include <fmt/format.h>

#include "engine/data/Reflect.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "platform/sim/ads/AdServices.h"
#include "platform/sim/ads/SimAdsConfig.h"
#include "platform/store/PlayerPrefs.h"

namespace VantorelMonetization::AdsManagement {

namespace {

// Wider than the European Union: GB, CH, RU and GE are in it too. Codes are compared exactly, so
// "DE" matches while "de" does not.
constexpr std::array<const char*, 46> kEuropeanCountries = {
    "AL", "AD", "AM", "AT", "AZ", "BY", "BE", "BG", "BA", "CH", "CY", "CZ", "DE", "DK", "EE", "ES",
    "FI", "FR", "GB", "GE", "GR", "HU", "IS", "IE", "IT", "LV", "LI", "LT", "LU", "MT", "MD", "MC",
    "ME", "NL", "NO", "PL", "PT", "RO", "RU", "SM", "RS", "SK", "SI", "SE", "UA", "XK"};

// Converts by number, so both enums must keep the same value for the same position; reordering one
// of them would move ads without a compile error.
MobileAdPosition ToMobile(AdmobAdPosition p) { return static_cast<MobileAdPosition>(static_cast<int>(p)); }

// Builds a random version 4 UUID: the fixed 4 is the version digit, and y must be 8, 9, a or b. A
// drawn 14 gives 14 & 3 = 2 and so 'a'. The generator is seeded once and shared by later calls.
std::string NewUuid() {
  static std::mt19937_64 gen{std::random_device{}()};
  std::uniform_int_distribution<int> hex(0, 15);
  std::string s = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (char& c : s) {
    if (c == 'x') c = "0123456789abcdef"[hex(gen)];
    else if (c == 'y') c = "89ab"[hex(gen) & 3];
  }
  return s;
}

// An ad being replaced says nothing more.
void DropFullScreenAd(std::shared_ptr<MobileFullScreenAd>& ad) {
  if (!ad) return;
  // Handlers go before Destroy, so an event raised while the ad is torn down cannot reach the
  // closed handler, which would request yet another ad.
  ad->OnAdFullScreenContentOpened.Clear();
  ad->OnAdFullScreenContentFailed.Clear();
  ad->OnAdFullScreenContentClosed.Clear();
  ad->OnAdPaid.Clear();
  ad->Destroy();
  ad.reset();
}

// A loaded ad that can show; otherwise asks for one when told to.
template <class Request>
bool ReadyOrRequest(bool initialized, const std::shared_ptr<MobileFullScreenAd>& ad, bool doRequest,
                    Request request) {
  if (!initialized) return false;
  if (ad && ad->CanShowAd()) return true;
  // The answer is false even when a load starts here, because the ad arrives later; the caller has
  // to ask again.
  if (doRequest) request();
  return false;
}

// The next unit after a failed load; past the last one, back to the first and no retry.
bool NextUnit(int& index, const std::vector<std::string>& ids) {
  // With three ids, failures at 0 and 1 move on to 1 and 2; the failure at 2 makes 3, which resets
  // the index to 0 and ends the round. With test ads the unit stays the same, but the length of
  // the list still limits the retries.
  if (++index < static_cast<int>(ids.size())) return true;
  index = 0;
  return false;
}

}  // namespace

void AdNetworkAdmob::Reflect(Reflector<AdNetworkAdmob>& r) {
  r.Field("apiUrl", &AdNetworkAdmob::apiUrl)
      .Field("testDeviceHashedId", &AdNetworkAdmob::testDeviceHashedId)
      .Field("countryTimeout", &AdNetworkAdmob::countryTimeout);
}
HW_REGISTER_COMPONENT(AdNetworkAdmob)

bool AdNetworkAdmob::IsEuropeanCountry(const std::string& code) {
  for (const char* c : kEuropeanCountries)
    if (code == c) return true;
  return false;
}

// Null without an ads manager. ShowConsentAndInitialize and Initialize check for that; the request
// methods read the result directly and so count on the manager being there.
AdsSetting* AdNetworkAdmob::Settings() const {
  return AdsManager::Instance ? AdsManager::Instance->adsSettings : nullptr;
}
MobileAdsService& AdNetworkAdmob::Ads() const { return AdServices::MobileAds(); }

// The adapter is checked when fn runs, not when it is queued. That is why the functions handed in
// here can capture plain `this`.
void AdNetworkAdmob::OnMain(std::function<void()> fn) {
  Ref<AdNetworkAdmob> self = this;
  Ads().RunOnMainThread([self, fn = std::move(fn)] {
    if (self) fn();
  });
}

void AdNetworkAdmob::OnDestroy() {
  // Views and ads are the SDK's; they go with the adapter that made them.
  if (_bannerView) _bannerView->Destroy();
  if (_collapsableBannerView) _collapsableBannerView->Destroy();
  if (_mrecView) _mrecView->Destroy();
}

// ---- consent and start ----

void AdNetworkAdmob::ShowConsentAndInitialize() {
  AdsSetting* s = Settings();
  if (!s) return;
  // The lookup is made just when consent is wanted and neither stored key is set: Initialize
  // stores the first, an answer from outside Europe the second. Later runs therefore start AdMob
  // at once.
  if (s->showConsentMsg && PlayerPrefs::GetInt(AddOns::PrefsKeys::AlwaysInitializeAdmob, 0) != 1 &&
      PlayerPrefs::GetInt(AddOns::PrefsKeys::IsNotEuorup, 0) != 1)
    StartCoroutine(GetPlayerIP());
  else
    Initialize();
}

IEnumerator AdNetworkAdmob::GetPlayerIP() {
  _countryCheckRunning = true;
  // An address in the current ads configuration wins over the apiUrl field. Trailing slashes are
  // cut so that joining "/country" does not give a double slash.
  std::string base = SimAdsConfig::Current().countryApiUrl.empty() ? apiUrl : SimAdsConfig::Current().countryApiUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The answer is kept on the adapter and the wait captures only `this`: a wait whose predicate
  // owns a shared object is destroyed twice by GCC 12's coroutine frames.
  _countryAnswer.reset();
  Ref<AdNetworkAdmob> self = this;
  AdServices::Http().Get(base + "/country", countryTimeout, [self](const HttpGetResult& r) {
    if (AdNetworkAdmob* adapter = self.get()) adapter->_countryAnswer = r;
  });
  // A failed request also has to deliver a result, since the coroutine waits for an answer of
  // either kind and sets no limit of its own beyond the timeout passed to Get.
  co_await WaitUntil([this] { return _countryAnswer.has_value(); });
  _countryCheckRunning = false;
  const HttpGetResult r = *_countryAnswer;
  // Neither stored key is written on this path, so the next run repeats the lookup.
  if (r.kind != HttpGetResult::Kind::Success) co_return;  // no AdMob in this run
  // A line break at the end would defeat the exact comparison: "DE\n" is not "DE".
  std::string body = r.body;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  CheckIfInEEU(body);
}

// Stores just the answer "outside Europe". For a European player nothing is kept here, so the
// question comes back in later runs until Initialize has been reached once. A code that is not in
// the list, even an empty one, takes the second branch.
void AdNetworkAdmob::CheckIfInEEU(const std::string& country) {
  if (IsEuropeanCountry(country)) {
    VL_Extensions::LogDebug("Player is in EEU region.");
    CheckConsent();
  } else {
    VL_Extensions::LogDebug("Player is not in EEU region.");
    PlayerPrefs::SetInt(AddOns::PrefsKeys::IsNotEuorup, 1);
    Initialize();
  }
}

// Chains three asynchronous steps: update the consent data, load the form, show it. Initialize
// follows when no form is available, when the status is not Required, or when the form closes
// without an error, whatever the player chose. An error at any step returns without starting
// AdMob.
void AdNetworkAdmob::CheckConsent() {
  AdsSetting* s = Settings();
  ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = s->tagForUnderAgeOfConsent;
  request.DebugGeography = static_cast<int>(s->debugGeography);
  if (s->testAds && !testDeviceHashedId.empty()) request.TestDeviceHashedIds.push_back(testDeviceHashedId);
  Ref<AdNetworkAdmob> self = this;
  // The nested callbacks keep a reference to the service, so it must outlive the whole chain; the
  // adapter is checked anew in each callback because it may be gone by then.
  ConsentService& consent = AdServices::Consent();
  consent.Update(request, [self, &consent](std::optional<ConsentFormError> error) {
    if (!self) return;
    if (error) {
      VL_Extensions::LogDebug("consentError=>" + error->Message);
      return;
    }
    if (!consent.IsConsentFormAvailable()) {
      self->Initialize();
      return;
    }
    consent.LoadForm([self, &consent](bool, std::optional<ConsentFormError> formError) {
      if (!self) return;
      if (formError) {
        VL_Extensions::LogDebug("formError=>" + formError->Message);
        return;
      }
      if (consent.consentStatus() != ConsentStatus::Required) {
        self->Initialize();
        return;
      }
      consent.ShowForm([self, &consent](std::optional<ConsentFormError> dismissError) {
        if (!self) return;
        if (dismissError) {
          Debug::LogError(dismissError->Message);
          return;
        }
        self->Initialize();
        VL_Extensions::LogDebug(std::string("Debug Consent=>") + ConsentStatusName(consent.consentStatus()));
      });
    });
  });
}

// Starts the SDK and, once it answers, the first loads. The request configuration is set before
// the SDK starts. isInitialized turns true in the callback, and until then the Show and Has
// methods for banner, MREC, interstitial and rewarded ads do nothing or answer false.
void AdNetworkAdmob::Initialize() {
  AdsSetting* s = Settings();
  if (!s) return;
  CreateRevenueRecords(AdSdkType::Admob);
  // Written before the SDK has answered, so the key records that a start was reached, not that it
  // succeeded.
  PlayerPrefs::SetInt(AddOns::PrefsKeys::AlwaysInitializeAdmob, 1);
  VL_Extensions::LogDebug("Admob: Initializing");
  Ads().SetRequestConfiguration();
  Ref<AdNetworkAdmob> self = this;
  Ads().Initialize([self] {
    if (!self) return;
    self->OnMain([self] {
      // OnMain has just checked the same adapter, so the pointer is not null here.
      AdNetworkAdmob* a = self.get();
      a->isInitialized = true;
      VL_Extensions::LogDebug("Admob: Initialized");
      a->RequestRewardedAd();
      if (a->Settings()->useAdmobCollapsableBanner)
        a->RequestCollapsableBanner();
      else
        a->RequestBanner();
      a->RequestInterstitial();
      a->RequestAppOpenAd();
      // Listeners run after isInitialized is set and the first requests are made, but the ads
      // themselves may still be loading.
      AdsManager::OnAdmobInitSuccess.Invoke();
    });
  });
}

// ---- units ----

std::string AdNetworkAdmob::UnitFor(AdType type, const std::vector<std::string>& ids, int index) const {
  // Test mode ignores both the list and the index. Outside it, an index beyond the list gives an
  // empty string, which the request methods treat as nothing to load, leaving the current ad in
  // place.
  if (Settings()->testAds) return VL_Extensions::GetAdmobTestID(type == AdType::Mrec ? AdType::Banner : type);
  if (index < 0 || index >= static_cast<int>(ids.size())) return {};
  return ids[static_cast<size_t>(index)];
}

MobileAdSize AdNetworkAdmob::BannerSize() const {
  return MobileAdSize::AnchoredAdaptive(Settings()->admobBannerSize == BannerWidth::Half ? 320
                                                                                         : MobileAdSize::kFullWidth);
}

// ---- standard banner ----

void AdNetworkAdmob::RequestBanner() {
  VL_Extensions::LogDebug(fmt::format("Admob: Creating Banner, index: {}", _bannerIndex));
  const std::string unit = UnitFor(AdType::Banner, Settings()->bannerIds, _bannerIndex);
  if (unit.empty()) return;
  const MobileAdSize size = BannerSize();
  if (_bannerView) {
    // The old view is silenced first; a late failure from it would otherwise advance _bannerIndex
    // for the new one.
    _bannerView->OnBannerAdLoaded.Clear();
    _bannerView->OnBannerAdLoadFailed.Clear();
    _bannerView->OnAdPaid.Clear();
    _bannerView->Destroy();
  }
  _bannerImp = {unit, AdType::Banner};
  _bannerView = Ads().CreateBannerView(unit, size, ToMobile(Settings()->admobBannerPos));
  _bannerView->OnBannerAdLoaded.Add([this] {
    OnMain([this] {
      VL_Extensions::LogDebug("admob: Banner Ad Loaded");
      // Loading does not decide visibility. The view stays hidden unless a banner is meant to be
      // on screen, and the ads manager then chooses in CheckShowBannerOnLoad.
      if (!AdsManager::BannerIsVisible && _bannerView) _bannerView->Hide();
      AdsSetting* s = Settings();
      if ((s->bannerAdSdkType == AdSdkType::Admob || s->useAdmobCollapsableBanner) && AdsManager::Instance)
        AdsManager::Instance->CheckShowBannerOnLoad();
    });
  });
  _bannerView->OnBannerAdLoadFailed.Add([this](const MobileAdError&) {
    OnMain([this] {
      // With two ids, a failure at 0 requests unit 1; a failure there makes the index 2, and
      // DestroyBanner drops the view and returns to 0. The next ShowBanner call then begins a new
      // round.
      _bannerIndex += 1;
      if (_bannerIndex < static_cast<int>(Settings()->bannerIds.size()))
        RequestBanner();
      else
        DestroyBanner();
    });
  });
  _bannerView->OnAdPaid.Add([this](const AdValue& value) {
    OnMain([this, value] { ReportRevenue_AdmobBanner(value, _bannerImp); });
  });
  _bannerView->LoadAd({});
  // Hidden right after the load begins, so the banner waits off screen for ShowBanner.
  _bannerView->Hide();
}

void AdNetworkAdmob::ShowBanner() {
  VL_Extensions::LogDebug("Admob: Show Banner Called");
  if (!isInitialized) {
    VL_Extensions::LogDebug("Admob: Not Initialized");
    return;
  }
  if (_bannerStatus) return;
  // The collapsible banner has no separate show step: requesting it also shows it, and
  // _bannerStatus turns true once it has loaded.
  if (Settings()->useAdmobCollapsableBanner) {
    RequestCollapsableBanner();
    return;
  }
  // Nothing appears in this call; the loaded handler set in RequestBanner passes the decision to
  // the ads manager.
  if (!_bannerView) {
    RequestBanner();
    return;
  }
  VL_Extensions::LogDebug("Admob: Showing Banner");
  _bannerStatus = true;
  AdsManager::BannerIsVisible = true;
  _bannerView->Show();
}

void AdNetworkAdmob::HideBanner() {
  if (_bannerView) _bannerView->Hide();
  AdsManager::BannerIsVisible = false;
  // Without this reset the check in ShowBanner would take the banner as still shown and refuse to
  // bring it back.
  _bannerStatus = false;
}

void AdNetworkAdmob::DestroyBanner() {
  if (_bannerView) _bannerView->Destroy();
  _bannerIndex = 0;
  _bannerView.reset();
  _bannerStatus = false;
}

// ---- collapsible banner ----

void AdNetworkAdmob::RequestCollapsableBanner() {
  VL_Extensions::LogDebug("RequestCollapsableBanner");
  const std::string unit = UnitFor(AdType::Banner, Settings()->bannerIds, _bannerIndex);
  if (unit.empty()) return;
  const MobileAdSize size = BannerSize();
  if (_collapsableBannerView) {
    _collapsableBannerView->OnBannerAdLoaded.Clear();
    _collapsableBannerView->OnBannerAdLoadFailed.Clear();
    _collapsableBannerView->OnAdPaid.Clear();
    _collapsableBannerView->Destroy();
  }
  _collapsableBannerImp = {unit, AdType::Banner};
  // Fixed to the bottom whatever admobBannerPos says, matching the "bottom" given in the extras
  // below.
  _collapsableBannerView = Ads().CreateBannerView(unit, size, MobileAdPosition::Bottom);
  _collapsableBannerView->OnBannerAdLoaded.Add([this] {
    OnMain([this] {
      VL_Extensions::LogDebug("admob: CollapsBanner Ad Loaded");
      // Marked as shown on load, since Show was already called when the request was made.
      _bannerStatus = true;
      AdsManager::BannerIsVisible = true;
    });
  });
  _collapsableBannerView->OnBannerAdLoadFailed.Add([this](const MobileAdError&) {
    OnMain([this] { RequestCollapsableBanner(); });
  });
  _collapsableBannerView->OnAdPaid.Add([this](const AdValue& value) {
    OnMain([this, value] { ReportRevenue_Admob(value, _collapsableBannerImp); });
  });
  MobileAdRequest request;
  request.extras["collapsible"] = "bottom";
  request.extras["collapsible_request_id"] = NewUuid();
  VL_Extensions::LogDebug("collapsible=>");
  _collapsableBannerView->LoadAd(request);
  _collapsableBannerView->Show();
}

void AdNetworkAdmob::DestroyCollapibleBanner() {
  if (_collapsableBannerView) _collapsableBannerView->Destroy();
  _bannerIndex = 0;
  _collapsableBannerView.reset();
  _bannerStatus = false;
}

// ---- MREC ----

void AdNetworkAdmob::RequestMrec() {
  const std::string unit = UnitFor(AdType::Mrec, Settings()->mrecIds, _mrecIndex);
  if (unit.empty()) return;
  if (_mrecView) {
    // Two handlers are cleared here, not three as for the banner, because an MREC view gets no
    // loaded handler.
    _mrecView->OnBannerAdLoadFailed.Clear();
    _mrecView->OnAdPaid.Clear();
    _mrecView->Destroy();
  }
  _mrecImp = {unit, AdType::Mrec};
  _mrecView = Ads().CreateBannerView(unit, MobileAdSize::MediumRectangle(), ToMobile(Settings()->admobMrecPos));
  _mrecView->OnBannerAdLoadFailed.Add([this](const MobileAdError&) {
    OnMain([this] {
      // Same walk as for the banner: past the last id, DestroyMrec drops the view and sets the
      // index back to 0.
      _mrecIndex += 1;
      if (_mrecIndex < static_cast<int>(Settings()->mrecIds.size()))
        RequestMrec();
      else
        DestroyMrec();
    });
  });
  _mrecView->OnAdPaid.Add([this](const AdValue& value) {
    OnMain([this, value] { ReportRevenue_Admob(value, _mrecImp); });
  });
  _mrecView->LoadAd({});
  _mrecView->Hide();
}

void AdNetworkAdmob::ShowMrec() {
  if (!isInitialized || _mrecStatus) return;
  // This call just starts the load. As no handler reacts to its success, it takes a later ShowMrec
  // to put the ad on screen.
  if (!_mrecView) {
    RequestMrec();
    return;
  }
  // The flags are set after this call, so whatever it hides or clears, the MREC ends up marked as
  // visible.
  if (AdsManager::Instance) AdsManager::Instance->HideAllBanners(true, false);
  _mrecStatus = true;
  AdsManager::MrecIsVisible = true;
  _mrecView->Show();
}

void AdNetworkAdmob::HideMrec() {
  if (_mrecView) _mrecView->Hide();
  AdsManager::MrecIsVisible = false;
  _mrecStatus = false;
}

void AdNetworkAdmob::DestroyMrec() {
  if (_mrecView) {
    _mrecView->OnBannerAdLoadFailed.Clear();
    _mrecView->OnAdPaid.Clear();
    _mrecView->Destroy();
  }
  // Clearing the status lets a later ShowMrec pass its first check and, finding no view, request a
  // new one.
  _mrecStatus = false;
  _mrecView.reset();
  _mrecIndex = 0;
}

// ---- interstitial ----

void AdNetworkAdmob::RequestInterstitial() {
  const std::string unit = UnitFor(AdType::Interstitial, Settings()->interstitialIds, _interIndex);
  if (unit.empty()) return;
  _interImp = {unit, AdType::Interstitial};
  DropFullScreenAd(_interstitialAd);
  // Numbers the load so that a late answer can be told apart: if load 4 is still running when load
  // 5 starts, the answer to 4 no longer equals _interLoad and is dropped. The comparison is made
  // on the main thread, after the hop, to catch a request made in between.
  const std::uint64_t load = ++_interLoad;
  Ref<AdNetworkAdmob> self = this;
  Ads().LoadInterstitialAd(unit, {}, [self, load](std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error) {
    if (!self) return;
    self->OnMain([self, load, ad, error] {
      if (load == self->_interLoad) self->OnInterstitialLoaded(ad, error);
    });
  });
}

// Keeps a loaded ad and wires its events, or moves on to the next unit. With two ids, failures at
// 0 and 1 end the round at index 0 without another load; HasInterstitial(true) can start the next
// one.
void AdNetworkAdmob::OnInterstitialLoaded(std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error) {
  if (ad && !error) {
    _interstitialAd = ad;
    ad->OnAdFullScreenContentClosed.Add([this] {
      OnMain([this] {
        // The manager hears of the closing before RequestInterstitial drops the finished ad and
        // loads its successor from the first unit.
        if (AdsManager::Instance) AdsManager::Instance->InterstitialDismissed();
        _interIndex = 0;
        RequestInterstitial();
      });
    });
    ad->OnAdPaid.Add([this](const AdValue& value) {
      OnMain([this, value] { ReportRevenue_Admob(value, _interImp); });
    });
    return;
  }
  if (NextUnit(_interIndex, Settings()->interstitialIds)) RequestInterstitial();
}

bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
  return ReadyOrRequest(isInitialized, _interstitialAd, doRequest, [this] { RequestInterstitial(); });
}

void AdNetworkAdmob::ShowInterstitial() {
  // Does nothing without an ad and requests none; HasInterstitial is the call that checks
  // CanShowAd and can start a load.
  if (_interstitialAd) _interstitialAd->Show();
}

// ---- rewarded ----

void AdNetworkAdmob::RequestRewardedAd() {
  const std::string unit = UnitFor(AdType::Rewarded, Settings()->rewardedIds, _rewardIndex);
  if (unit.empty()) return;
  _rewardedImp = {unit, AdType::Rewarded};
  DropFullScreenAd(_rewardedAd);
  // Same numbering as for interstitials, with a counter of its own so that the formats do not
  // cancel each other's loads.
  const std::uint64_t load = ++_rewardLoad;
  Ref<AdNetworkAdmob> self = this;
  Ads().LoadRewardedAd(unit, {}, [self, load](std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error) {
    if (!self) return;
    self->OnMain([self, load, ad, error] {
      if (load == self->_rewardLoad) self->OnRewardedLoaded(ad, error);
    });
  });
}

void AdNetworkAdmob::OnRewardedLoaded(std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error) {
  if (ad && !error) {
    _rewardedAd = ad;
    ad->OnAdFullScreenContentClosed.Add([this] {
      OnMain([this] {
        _rewardIndex = 0;
        RequestRewardedAd();
        // Closing by itself reports false; true comes from the callback in ShowRewardedAd. One
        // showing can therefore produce both calls. The next ad is requested before the manager is
        // told.
        if (AdsManager::Instance) AdsManager::Instance->OnRewardedAdDismissed(false);
      });
    });
    ad->OnAdPaid.Add([this](const AdValue& value) {
      OnMain([this, value] { ReportRevenue_Admob(value, _rewardedImp); });
    });
    return;
  }
  // A failed load tries the next id; after the last one the adapter waits for HasRewarded(true) or
  // another request.
  if (NextUnit(_rewardIndex, Settings()->rewardedIds)) RequestRewardedAd();
}

bool AdNetworkAdmob::HasRewarded(bool doRequest) {
  return ReadyOrRequest(isInitialized, _rewardedAd, doRequest, [this] { RequestRewardedAd(); });
}

void AdNetworkAdmob::ShowRewardedAd() {
  if (!_rewardedAd) return;
  _rewardedAd->Show([this] {
    OnMain([] {
      if (AdsManager::Instance) AdsManager::Instance->OnRewardedAdDismissed(true);
    });
  });
}

// ---- app-open ----

void AdNetworkAdmob::RequestAppOpenAd() {
  const std::string unit = UnitFor(AdType::AppOpen, Settings()->appOpenIds, _appOpenIndex);
  if (unit.empty()) return;
  DropFullScreenAd(_appOpenAd);
  VL_Extensions::LogDebug("Admob: Loading App open");
  // Keeps ShowAppOpen from starting a second load meanwhile. It is set after the check for an
  // empty unit, since no answer would come to clear it in that case.
  _loadingAppOpen = true;
  _appOpenImp = {unit, AdType::AppOpen};
  const std::uint64_t load = ++_appOpenLoad;
  Ref<AdNetworkAdmob> self = this;
  Ads().LoadAppOpenAd(unit, {}, [self, load](std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error) {
    if (!self) return;
    self->OnMain([self, load, ad, error] {
      if (load == self->_appOpenLoad) self->OnAppOpenLoaded(ad, error);
    });
  });
}

// Clears the loading flag first, because LoadNextAppOpen may begin another load and set it again.
// Stale answers were already filtered out by the load number.
void AdNetworkAdmob::OnAppOpenLoaded(std::shared_ptr<MobileFullScreenAd> ad, std::optional<MobileAdError> error) {
  _loadingAppOpen = false;
  if (error || !ad) {
    VL_Extensions::LogDebug("Admob: App open Not Loaded");
    if (error) VL_Extensions::LogDebug(fmt::format("App open error is {}", error->message));
    if (ad) VL_Extensions::LogDebug(fmt::format("App open responseInfo is {}", ad->ResponseInfo()));
    LoadNextAppOpen();
    return;
  }
  VL_Extensions::LogDebug("Admob: App open Loaded");
  _appOpenAd = ad;
  ad->OnAdFullScreenContentOpened.Add([this] { OnMain([this] { _mIsShowingAppOpenAd = true; }); });
  // An ad that loaded but failed to display is treated like a failed load: it is destroyed and the
  // next unit is tried.
  ad->OnAdFullScreenContentFailed.Add([this](const MobileAdError&) { OnMain([this] { LoadNextAppOpen(); }); });
  ad->OnAdFullScreenContentClosed.Add([this] {
    OnMain([this] {
      _appOpenIndex = 0;
      // Must come before the next showing: it clears _mIsShowingAppOpenAd, which would otherwise
      // make ShowAppOpen return early.
      DestroyAppOpen();
      RequestAppOpenAd();
      if (AdsManager::Instance) AdsManager::Instance->AppOpenDismissed();
    });
  });
  ad->OnAdPaid.Add([this](const AdValue& value) {
    OnMain([this, value] { ReportRevenue_Admob(value, _appOpenImp); });
  });
  // A success restores the full budget, so the limit applies to failures in a row.
  _currentAppOpenLoadingTry = 0;
  if (AdsManager::Instance) AdsManager::Instance->CheckFirstTimeAppOpen();
}

// Unlike NextUnit this wraps around and goes on: with two ids the index runs 0, 1, 0, 1. The try
// counter ends it: after a first failed load at count 0, up to ten more follow, eleven in total.
// ShowAppOpen sets the count back to 0 when it starts a fresh load.
void AdNetworkAdmob::LoadNextAppOpen() {
  _appOpenIndex += 1;
  VL_Extensions::LogDebug(fmt::format("Loading Next App open : Index: {}", _appOpenIndex));
  DestroyAppOpen();
  if (_appOpenIndex >= static_cast<int>(Settings()->appOpenIds.size())) _appOpenIndex = 0;
  if (_currentAppOpenLoadingTry < _maxAppOpenLoadingTries) {
    _currentAppOpenLoadingTry += 1;
    RequestAppOpenAd();
  }
}

// Can be called without an ad, when it just clears the showing flag. A load under way is not
// cancelled, and _loadingAppOpen stays as it is.
void AdNetworkAdmob::DestroyAppOpen() {
  VL_Extensions::LogDebug("Admob: Destroying App open");
  _mIsShowingAppOpenAd = false;
  if (_appOpenAd) _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void AdNetworkAdmob::ShowAppOpen() {
  VL_Extensions::LogDebug("Admob: Show App open Called");
  if (AdsManager::ShowingAppOpen) return;
  if (!isInitialized || _mIsShowingAppOpenAd) {
    VL_Extensions::LogDebug("Admob: Either Not Initialized or Already Showing App open");
    return;
  }
  if (_appOpenAd) {
    VL_Extensions::LogDebug("Admob: Showing App open");
    if (AdsManager::Instance) AdsManager::Instance->HideAllBanners(true, true);
    _appOpenAd->Show();
    return;
  }
  // No ad is ready. A load is started unless one is running, but it comes too late for this call.
  if (!_loadingAppOpen) {
    VL_Extensions::LogDebug("Admob: App open was null");
    _currentAppOpenLoadingTry = 0;
    RequestAppOpenAd();
  }
  AdsManager* m = AdsManager::Instance.get();
  // AppLovin gets this turn instead, provided AdMob is the network chosen for app-open ads and no
  // app-open ad is marked as showing.
  if (m && Settings()->appOpenSdkType == AdSdkType::Admob && !AdsManager::ShowingAppOpen && m->applovin)
    m->applovin->ShowAppOpen();
}

}  // namespace VantorelMonetization::AdsManagement
