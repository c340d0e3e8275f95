#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv) * uColor * vColor; }
