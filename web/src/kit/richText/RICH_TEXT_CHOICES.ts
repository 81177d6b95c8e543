/** The font, size and colour choices of the rich-text toolbar. */
export const RICH_TEXT_CHOICES = {
  fonts: [
    { label: null, value: null },
    { label: 'Arial', value: 'Arial, sans-serif' },
    { label: 'Calibri', value: 'Calibri, sans-serif' },
    { label: 'Times New Roman', value: "'Times New Roman', serif" },
    { label: 'Georgia', value: 'Georgia, serif' },
    { label: 'Courier New', value: "'Courier New', monospace" },
    { label: 'Verdana', value: 'Verdana, sans-serif' },
    { label: 'Trebuchet MS', value: "'Trebuchet MS', sans-serif" },
  ],
  sizes: [null, '10px', '12px', '14px', '16px', '18px', '20px', '24px', '32px', '48px'],
  textColors: ['#000000', '#374151', '#6B7280', '#EF4444', '#F97316', '#EAB308', '#22C55E', '#06B6D4', '#3B82F6', '#8B5CF6', '#EC4899', '#FFFFFF'],
  highlightColors: ['#FEF08A', '#BBF7D0', '#BFDBFE', '#FECACA', '#FED7AA', '#E9D5FF', '#F5D0FE', '#E5E7EB'],
} as const;
