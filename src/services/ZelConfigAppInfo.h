/*
 * A plain value object of six strings, where getter and setter share one name and are told apart
 * by their parameters. ZelCoreMobileInfo holds one and fills it by passing these setters as member
 * pointers.
 */
#pragma once
// The app's addresses in the in-house core configuration. Nothing in the game reads them yet;
// they are kept as the configuration names them.
#include <string>

class ZelConfigAppInfo {
 public:
  // Returns a reference into the object, so it is valid only as long as the object and shows later
  // changes.
  const std::string& IdOrNameApp() const { return _idOrNameApp; }
  // Takes the text by value and moves it in, so a temporary is not copied.
  void IdOrNameApp(std::string value) { _idOrNameApp = std::move(value); }
  const std::string& UrlAssetBundle() const { return _urlAssetBundle; }
  void UrlAssetBundle(std::string value) { _urlAssetBundle = std::move(value); }
  const std::string& UrlConfigAds() const { return _urlConfigAds; }
  void UrlConfigAds(std::string value) { _urlConfigAds = std::move(value); }
  const std::string& UrlConfigSocial() const { return _urlConfigSocial; }
  void UrlConfigSocial(std::string value) { _urlConfigSocial = std::move(value); }
  const std::string& UrlConfigSms() const { return _urlConfigSms; }
  void UrlConfigSms(std::string value) { _urlConfigSms = std::move(value); }
  const std::string& UrlConfigWebView() const { return _urlConfigWebView; }
  void UrlConfigWebView(std::string value) { _urlConfigWebView = std::move(value); }

  // Compares all six strings; ZelCoreMobileInfo's own defaulted comparison relies on it.
  bool operator==(const ZelConfigAppInfo&) const = default;

 private:
  std::string _idOrNameApp;
  std::string _urlAssetBundle;
  std::string _urlConfigAds;
  std::string _urlConfigSocial;
  std::string _urlConfigSms;
  std::string _urlConfigWebView;
};
