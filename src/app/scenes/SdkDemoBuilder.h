#pragma once
// The publisher SDK's developer screen "SdkDemo": a button per SDK operation and the callback log.
class SdkDemoBuilder {
 public:
  static void Build();
};
