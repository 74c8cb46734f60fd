#pragma once
// A promotion panel for another game, filled from the promotion service: before its first
// frame it hides the panel and asks for this app's promotion; once a complete promotion
// and its picture have arrived it fills the panel and shows it at the menu (a run under
// way is never covered: the panel waits for the next menu). "PlayNow" opens the
// promoted game's https store link (anything else: the developer page); "Back" and the
// back key close it. Requests never hold up a frame: they run while play goes on, with
// the time limits and size caps below, and every failure is one "CrossPromo : " line.

#include "engine/core/reflect.h"
#include "engine/platform/http/http_request.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/services/promotion.h"
#include "game/services/back_key.h"

#include <optional>
#include <string>
#include <string_view>

namespace brakmoor {

struct HttpOptions;

class CrossPromotion : public Component, public BackHandler {
    BRAKMOOR_REFLECT(CrossPromotion)
public:
    static constexpr std::string_view kPromoPath = "/api/v1/getpromo/";
    static constexpr std::string_view kUploadPath = "/upload/";

    bool isLogEnabled = false;
    Ref<Text> txtGameName;
    Ref<Text> txtGameDescription;
    Ref<RawImage> gameImage;
    Ref<GameObject> parentObject;

    // Settings from the start-up scene. The service's scheme and host, without a path;
    // empty (the shipped default): no promotion is asked for.
    std::string serviceUrl;
    float connectTimeout = 5;    // seconds
    float requestTimeout = 10;   // seconds, whole transfer
    int maxResponseBytes = 16384;
    int maxImageBytes = 1 << 20;
    int maxImageSide = 1024;     // pixels, either way
    std::string caFile;          // certificates to trust for https; empty: the system's

    // `brakmoor --promo-url URL`: replaces serviceUrl for the run when not empty.
    static inline std::string serviceUrlOverride;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static CrossPromotion* instance();

    void ShowCrossPromo();
    void HideCrossPromo();
    void ButtonClick(Button* button);
    void OnBack() override;

    bool isShown() const { return isPromoShown; }
    // A promotion arrived and waits for the menu.
    bool isWaiting() const { return waiting_; }
    // The panel's own close button.
    Button* backButton() const;
    const std::string& link() const { return gameLink; }
    // The promotion request's address without the app's identifier (set at Start; empty
    // when no service is set).
    const std::string& requestUrl() const { return baseURL; }
    // The promotion request and, after it, the picture's have ended.
    bool isSettled() const { return settled_; }

private:
    Routine GetPromo();
    Routine GetPromoImage(std::string finalUrl);
    void ProcessData();
    void OnDebugLog(std::string_view msg) const;
    void Fail(std::string_view what, std::string_view detail);
    HttpOptions RequestOptions(int maxBytes) const;

    static Ref<CrossPromotion> _instance;
    uint64_t shownOrder_ = 0;
    bool isPromoShown = true;
    std::string gameName;
    std::string gameDesc;
    std::string gameLink;
    std::string packageID;
    std::string baseURL;
    std::string imageURL;
    std::string crossPromoTag = "CrossPromo : ";
    std::optional<Promotion> pending_;  // parsed, waiting for its picture
    HttpRequest request_;               // released with the component
    bool settled_ = false;
    bool waiting_ = false;
};

BRAKMOOR_COMPONENT(CrossPromotion, BRAKMOOR_FIELD(isLogEnabled), BRAKMOOR_FIELD(txtGameName),
                   BRAKMOOR_FIELD(txtGameDescription), BRAKMOOR_FIELD(gameImage), BRAKMOOR_FIELD(parentObject),
                   BRAKMOOR_FIELD(serviceUrl), BRAKMOOR_FIELD(connectTimeout), BRAKMOOR_FIELD(requestTimeout),
                   BRAKMOOR_FIELD(maxResponseBytes), BRAKMOOR_FIELD(maxImageBytes), BRAKMOOR_FIELD(maxImageSide),
                   BRAKMOOR_FIELD(caFile), BRAKMOOR_METHOD(ShowCrossPromo), BRAKMOOR_METHOD(HideCrossPromo),
                   BRAKMOOR_METHOD(ButtonClick));

}  // namespace brakmoor
