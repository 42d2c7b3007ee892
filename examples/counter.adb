--  counter.adb - counts the letters, digits and other characters of a line.
with Ada.Text_IO; use Ada.Text_IO;

procedure Counter is
   Letters, Figures, Rest : Natural := 0;

   --  True for the letters A to Z in either case.
   function Is_Letter (C : Character) return Boolean is
   begin
      return C in 'a' .. 'z' or else C in 'A' .. 'Z';
   end Is_Letter;

   procedure Count (Line : String) is
   begin
      for I in Line'Range loop
         if Is_Letter (Line (I)) then
            Letters := Letters + 1;
         elsif Line (I) in '0' .. '9' then
            Figures := Figures + 1;
         else
            Rest := Rest + 1;
         end if;
      end loop;
   end Count;

begin
   Count ("Ada 2012, ""quoted"" text");
   Put_Line ("letters:" & Natural'Image (Letters)
             & " digits:" & Natural'Image (Figures)
             & " others:" & Natural'Image (Rest));
end Counter;
