/*
 * Fetches one promotion from a web service and shows it in a panel while the game is at its menu.
 * Start builds the addresses and runs GetPromo, which checks the answer and passes its picture
 * name to GetPromoImage; that fills the panel and shows it, or leaves it waiting for Update. The
 * two steps share one request slot, so each is finished with before the next begins. Each way out,
 * by success, failure or lack of a service address, sets settled_.
 */
#include "game/services/cross_promotion.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/platform/http/http.h"
#include "engine/render/texture.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/manager_instance.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

Ref<CrossPromotion> CrossPromotion::_instance;

namespace {

// The full-screen panel takes every touch: over a run the player could not aim. Without
// the gameplay screen (the panel on its own) nothing runs, so it may show at once.
bool AtMenu() { return flow::AtMenu(); }

int Milliseconds(float seconds) {
    // Written as a negated test so that NaN lands here too, not just zero and negative values.
    if (!(seconds > 0)) return 0;  // the client's own limit
    // Rounds up, so a tiny positive limit never becomes 0, and caps at ten minutes: 2.5 seconds
    // gives 2500, and 900 seconds gives 600000. The cap is applied before the cast, which keeps
    // the value within an int.
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0f), 600000.0f));
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

void CrossPromotion::Awake() { _instance = this; }

void CrossPromotion::Start() {
    // After every Awake of the scene, so a developer page set there counts.
    gameLink = GlobalClass::moreGamesAndroid;
    // The addresses are made here, so settings written after creation still count.
    const std::string base = WithoutTrailingSlash(serviceUrlOverride.empty() ? serviceUrl : serviceUrlOverride);
    // The panel may be active in the scene, so it is hidden before any request is made.
    HideCrossPromo();
    if (base.empty()) {
        OnDebugLog("no promotion service is set (serviceUrl or --promo-url): no request is made");
        settled_ = true;
        return;
    }
    baseURL = base + std::string(kPromoPath);
    imageURL = base + std::string(kUploadPath);
    StartRoutine(GetPromo());
}

void CrossPromotion::Update() {
    // A promotion that arrived during a run waits here; the flag is cleared first so that it is
    // shown once.
    if (waiting_ && AtMenu()) {
        waiting_ = false;
        ShowCrossPromo();
    }
    BackKey& back = BackKey::Instance();
    if (isPromoShown && back.pressed()) back.Offer(shownOrder_, *this);
}

void CrossPromotion::OnBack() { HideCrossPromo(); }

// Looks the button up by its path under the panel on each call, and gives null if the panel, the
// path or the Button component is absent.
Button* CrossPromotion::backButton() const {
    const GameObject* panel = parentObject.Get();
    const Transform* back = panel ? panel->transform()->Find("Card/Back") : nullptr;
    return back ? back->gameObject()->GetComponent<Button>() : nullptr;
}

// Ends a request still under way, since its result would have no component to go to.
void CrossPromotion::OnDestroy() { request_.Cancel(); }

CrossPromotion* CrossPromotion::instance() { return FindManager(_instance); }

HttpOptions CrossPromotion::RequestOptions(int maxBytes) const {
    HttpOptions options;
    options.connectTimeoutMs = Milliseconds(connectTimeout);
    options.totalTimeoutMs = Milliseconds(requestTimeout);
    // Raised to at least 1 before the cast, because a negative limit would turn into a huge
    // unsigned size.
    options.maxBytes = static_cast<std::size_t>(std::max(maxBytes, 1));
    options.caFile = caFile;
    return options;
}

Routine CrossPromotion::GetPromo() {
    const std::string& identifier = App::Global().identifier();
    const std::string url = baseURL + identifier;
    request_ = Http::Global().GetText(url, RequestOptions(maxResponseBytes));
    co_await request_;
    if (!request_.succeeded()) {
        Fail(identifier, request_.errorText());
        co_return;
    }
    std::string error;
    std::optional<Promotion> promotion = ParsePromotion(request_.text(), error);
    // Released only after the text has been parsed; the slot is then free for the picture.
    request_ = HttpRequest();
    // A promotion with a refused link is dropped as a whole, before its picture is requested.
    if (promotion && !IsStoreLink(promotion->gameLink)) {
        error = "gameLink is not an https address";
        promotion.reset();
    }
    if (!promotion) {
        Fail(identifier, error);
        co_return;
    }
    // Copied out before the move below, which leaves the optional's contents moved from.
    const std::string file = promotion->imageFile;
    // Held back until the picture has arrived, so the public fields never describe a promotion
    // whose picture failed.
    pending_ = std::move(promotion);
    StartRoutine(GetPromoImage(file));
}

// Takes the name by value: the coroutine outlives the caller's local string and needs it again for
// messages after the wait.
Routine CrossPromotion::GetPromoImage(std::string finalUrl) {
    request_ = Http::Global().GetImage(imageURL + finalUrl, RequestOptions(maxImageBytes));
    co_await request_;
    if (!request_.succeeded()) {
        Fail(finalUrl, request_.errorText());
        co_return;
    }
    const HttpImage& image = request_.image();
    // The byte limit bounds the download, not the decoded size, so the sides are checked before a
    // texture is made. A picture exactly at the limit passes.
    if (image.width > maxImageSide || image.height > maxImageSide) {
        Fail(finalUrl, "picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                           " is over the " + std::to_string(maxImageSide) + "-pixel limit");
        co_return;
    }
    if (RawImage* picture = gameImage.Get()) {
        // The pixels belong to the request, so the texture is made before the request is reset
        // below.
        picture->SetTexture(Texture::FromPixels(image.width, image.height, image.rgba));
    }
    request_ = HttpRequest();
    if (pending_) {
        OnDebugLog("promotion of \"" + pending_->gameName + "\" (" + pending_->packageID + ")");
        gameName = pending_->gameName;
        gameDesc = pending_->gameDesc;
        gameLink = pending_->gameLink;
        packageID = pending_->packageID;
        pending_.reset();
    }
    // Fills in the texts before the panel can be shown, so it never opens with the old ones.
    ProcessData();
    settled_ = true;
    if (AtMenu()) {
        ShowCrossPromo();
    } else {
        waiting_ = true;  // shown by Update once the menu is up
    }
}

void CrossPromotion::Fail(std::string_view what, std::string_view detail) {
    OnDebugLog(std::string(what) + ": " + std::string(detail));  // detail may be the request's own text
    // The public fields are left alone, so gameLink keeps the developer page that Start gave it.
    pending_.reset();
    request_ = HttpRequest();
    settled_ = true;
}

void CrossPromotion::ProcessData() {
    if (Text* name = txtGameName.Get()) name->SetText(gameName);
    if (Text* description = txtGameDescription.Get()) description->SetText(gameDesc);
}

void CrossPromotion::ShowCrossPromo() {
    OnDebugLog("call in show cross promo");
    isPromoShown = true;
    // A new number at each showing places the panel above whatever was shown earlier, so the back
    // key closes it first.
    shownOrder_ = BackKey::Instance().NextShownOrder();
    if (GameObject* panel = parentObject.Get()) panel->SetActive(true);
}

void CrossPromotion::HideCrossPromo() {
    isPromoShown = false;
    if (GameObject* panel = parentObject.Get()) panel->SetActive(false);
}

void CrossPromotion::ButtonClick(Button* button) {
    // Ignores clicks while the panel is hidden, and a null button.
    if (!isPromoShown || !button) return;
    const std::string& name = button->gameObject()->name();
    // Buttons are told apart by the names of their scene objects, so renaming one there
    // disconnects it here; other names do nothing.
    if (name == "Back") {
        HideCrossPromo();
    } else if (name == "PlayNow") {
        if (IsStoreLink(gameLink)) {
            // Opening the link does not hide the panel; it stays until it is closed.
            App::Global().OpenURL(gameLink);
            return;
        }
        // Over plain HTTP an answer can be spoofed: only an https store link is opened.
        OnDebugLog("refused to open \"" + gameLink + "\"; opening the developer page");
        App::Global().OpenURL(GlobalClass::moreGamesAndroid);
    }
}

void CrossPromotion::OnDebugLog(std::string_view msg) const {
    if (isLogEnabled) Log::Info("{}{}", crossPromoTag, msg);
}

}  // namespace brakmoor
